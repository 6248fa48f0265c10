#pragma once
// The switch of the sawmill press: the player's action clip, then the press.
#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "levels/arena_sawmill_press.h"
#include "player/player_messages.h"

namespace korvane {

class ARENAPressActivate : public engine::Component {
    KV_COMPONENT(ARENAPressActivate, engine::Component)
public:
    engine::AnimationClip* actionAnimation = nullptr;
    engine::Ref<ARENAsawmillPress> press;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
