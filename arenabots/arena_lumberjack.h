#pragma once
// The arena lumberjack: calm at walking pace, enraged for 10 s by each quarter of its health lost, never killed by the
// knife.
#include "arenabots/arena_bot.h"

namespace korvane {

class ArenaLumberjack : public ArenaBot {
    KV_COMPONENT(ArenaLumberjack, ArenaBot)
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
