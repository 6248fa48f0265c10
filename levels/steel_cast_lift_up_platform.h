#pragma once
// A lift platform shown by a camera fly-to: it starts moving once the camera
// has arrived at its marker.
#include "engine/anim/animation.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "levels/machine_messages.h"
#include "player/player_messages.h"

namespace korvane {

class SteelCastLiftUpPlatform : public engine::Component {
    KV_COMPONENT(SteelCastLiftUpPlatform, engine::Component)
public:
    engine::Ref<engine::Transform> destinationObj;
    float moveTime = 5;
    float holdTime = 3;
    engine::Ref<engine::Animation> ani;

    virtual void StartAction(engine::Transform* owner);
    virtual void PlayAni();
};

}  // namespace korvane
