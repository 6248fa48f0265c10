#pragma once
// A door opened while the camera flies over to show it.
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "player/player_messages.h"

namespace korvane {

class OpenTsaDoor : public engine::Component {
    KV_COMPONENT(OpenTsaDoor, engine::Component)
public:
    engine::AnimationClip* actionAnimation = nullptr;
    engine::Ref<engine::Animation> doorAni;
    engine::Ref<engine::Transform> destinationObj;
    float moveTime = 0.5f;
    float holdTime = 3;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
