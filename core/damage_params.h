#pragma once
// The hit record an attacker hands to its target ("GetDamage"), and the noise
// record delivered with "HearSound". Receivers may change the fields.
#include "engine/math/types.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace korvane {

struct DamageParams {
    DamageParams() = default;
    DamageParams(engine::Transform* shootSource_, const engine::Vector3& hitPoint_, float pushForce_, float damage_)
        : shootSource(shootSource_), hitPoint(hitPoint_), pushForce(pushForce_), damage(damage_) {}

    engine::Ref<engine::Transform> shootSource;  // the attacker: camera, muzzle, body or grenade
    engine::Vector3 hitPoint{0.0f};
    float pushForce = 0;
    float damage = 0;  // before the target's own multipliers
};

struct SoundParemeters {
    SoundParemeters() = default;
    SoundParemeters(engine::Transform* source_, float panicForce_) : source(source_), panicForce(panicForce_) {}

    engine::Ref<engine::Transform> source;
    float panicForce = 0;
};

}  // namespace korvane
