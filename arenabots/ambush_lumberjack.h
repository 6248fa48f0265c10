#pragma once
// The lumberjack of the story ambushes: the arena lumberjack without a reward.
#include "arenabots/arena_bot.h"

namespace korvane {

class AmbushLumberjack : public ArenaBot {
    KV_COMPONENT(AmbushLumberjack, ArenaBot)
public:
    engine::AnimationClip* jumpAttackAnimation = nullptr;
    bool rageMode = false;
    float rageHealth = 0;  // the health this calm spell began with
    Timer rageTimer;
    engine::AnimationClip* frontAni = nullptr;  // the player's clip for either stab

    engine::AnimationClip* ReturnBackstabAnimation() override { return frontAni; }
    engine::AnimationClip* ReturnFrontstabAnimation() override { return frontAni; }
    void LegacyAwake() override;
    void LegacyUpdate() override;
    void BackStab(engine::Transform* shooter) override;
    void FrontStab(engine::Transform* shooter) override;
    void BloodyKill() override {}
    void KillMain() override;
    void GetHit(engine::Transform* shooter) override;
    void setBotUp() override;
    void BotAttack() override { MakeSimpleAttack(); }
    void MakeSimpleAttack() override;
    virtual void SetCalmMode();
    virtual void SetRageMode();
    virtual void MakeJumpAttack();
    virtual void AttackingInAir();
    virtual void EndStab();
};

}  // namespace korvane
