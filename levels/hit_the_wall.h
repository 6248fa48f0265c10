#pragma once
// A debug action object: it logs both steps of the use and hands out rifle rounds.
#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "player/player_messages.h"

namespace korvane {

class WeaponController;

class HitTheWall : public engine::Component {
    KV_COMPONENT(HitTheWall, engine::Component)
public:
    static constexpr int kRounds = 200;

    engine::Ref<WeaponController> weaponController;
    engine::AnimationClip* actionAnimation = nullptr;

    void Start() override {}
    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
