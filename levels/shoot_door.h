#pragma once
// A padlock that breaks under fire: it counts hits, not damage, and breaks
// on the 11th, opening its door or gate.
#include "core/damage_params.h"
#include "engine/anim/animation.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"
#include "player/player_messages.h"

namespace korvane {

class ShootDoor : public engine::Component {
    KV_COMPONENT(ShootDoor, engine::Component)
public:
    static constexpr float kSparksLife = 1;
    static constexpr float kBreakLife = 2;

    int health = 10;  // hits left before breaking, minus one
    engine::Template* breakParticles = nullptr;
    engine::Template* sparks = nullptr;
    engine::Ref<engine::Animation> doorAnimation;

    virtual void GetDamage(const DamageParams& damage);
    virtual void KillTheLock();
};

}  // namespace korvane
