#pragma once
// The player's health. Only what the checkpoint save, the registry and the
// state machine use is here so far: "GetDamage" lowers `health` by the damage
// as given (the angle and difficulty factors are not applied yet) and kills
// at 0; "Kill" does the death once. `InjectHealthPack` (the heal clip's
// event) does nothing yet.
#include "core/damage_params.h"
#include "engine/scene/component.h"

namespace korvane {

class PlayerDamageReciever : public engine::Component {
    KV_COMPONENT(PlayerDamageReciever, engine::Component)
public:
    float health = 100;
    bool dead = false;
    bool deadByFall = false;

    void Awake() override;
    virtual void GetDamage(const DamageParams& params);
    virtual void Kill();
    virtual void InjectHealthPack() {}
};

}  // namespace korvane
