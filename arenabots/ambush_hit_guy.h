#pragma once
// The hit man of the story ambushes: the arena hit man without a reward.
#include "arenabots/arena_bot.h"

namespace korvane {

class AmbushHitGuy : public ArenaBot {
    KV_COMPONENT(AmbushHitGuy, ArenaBot)
public:
    engine::AnimationClip* frontAni = nullptr;  // the player's clips for the knife
    engine::AnimationClip* backAni = nullptr;

    engine::AnimationClip* ReturnBackstabAnimation() override { return backAni; }
    engine::AnimationClip* ReturnFrontstabAnimation() override { return frontAni; }
    void FrontStab(engine::Transform* shooter) override;
    void BloodyKill() override {}
    void KillMain() override;
    void EndFStab() { FrontStabOutcome(); }
};

}  // namespace korvane
