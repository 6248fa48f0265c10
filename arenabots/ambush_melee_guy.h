#pragma once
// The melee guy of the story ambushes: the arena melee guy without a reward.
#include "arenabots/arena_bot.h"

namespace korvane {

class AmbushMeleeGuy : public ArenaBot {
    KV_COMPONENT(AmbushMeleeGuy, ArenaBot)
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
    void BloodyKill() override {}
    void KillMain() override;
    virtual void MakeJumpAttack();
    virtual void AttackingInAir();
};

}  // namespace korvane
