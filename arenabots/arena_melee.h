#pragma once
// The arena melee guy: he leaps at a target beyond 1.5 m when his reach allows it.
#include "arenabots/arena_bot.h"

namespace korvane {

class ArenaMelee : public ArenaBot {
    KV_COMPONENT(ArenaMelee, ArenaBot)
public:
    static constexpr float kLeapBeyond = 1.5f;  // m
    static constexpr float kLeapSpeed = 3;      // m/s

    engine::AnimationClip* frontAni = nullptr;  // the player's clips for the knife
    engine::AnimationClip* backAni = nullptr;
    engine::AnimationClip* jumpAttackAnimation = nullptr;

    engine::AnimationClip* ReturnBackstabAnimation() override { return backAni; }
    engine::AnimationClip* ReturnFrontstabAnimation() override { return frontAni; }
    void LegacyAwake() override;
    void BotAttack() override;

    virtual void MakeJumpAttack();
    virtual void AttackingInAir();
};

}  // namespace korvane
