#pragma once
// A stone thrown by the stone-and-barrel boss: whenever the player comes
// within 1.5 m of it, in flight or lying where it fell, it hurts him once
// and breaks.
#include "core/damage_params.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/transform.h"

namespace korvane {

class PlayerDamageReciever;

class MickeyStone : public engine::Component {
    KV_COMPONENT(MickeyStone, engine::Component)
public:
    static constexpr float kReach = 1.5f;  // m
    static constexpr float kDamage = 30;
    static constexpr float kFatalBelow = 7;  // the player's health after the hit
    static constexpr float kBurstLife = 3;   // s

    engine::Ref<engine::Transform> player;
    engine::Ref<PlayerDamageReciever> playerDamg;
    DamageParams damg;
    engine::Template* particles = nullptr;

    void Awake() override;
    void FixedUpdate() override;

private:
    bool hit_ = false;  // it breaks at the end of the frame: until then it must not hit again
};

}  // namespace korvane
