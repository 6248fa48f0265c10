#pragma once
// A one-use switch: "Activate" goes to its target the moment the player
// uses it; the switch disappears when the player's clip ends.
#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "levels/levels_messages.h"
#include "player/player_messages.h"

namespace korvane {

class WeaponController;

class SingleActivator : public engine::Component {
    KV_COMPONENT(SingleActivator, engine::Component)
public:
    engine::Ref<engine::GameObject> targetObject;
    engine::AnimationClip* actionAnimation = nullptr;
    engine::Ref<WeaponController> weaponController;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
