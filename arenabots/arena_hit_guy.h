#pragma once
// The arena hit man: his own stab clips for the player, and a front stab that leaves his collider on.
#include "arenabots/arena_bot.h"

namespace korvane {

class ArenaHitGuy : public ArenaBot {
    KV_COMPONENT(ArenaHitGuy, ArenaBot)
public:
    engine::AnimationClip* frontAni = nullptr;  // the player's clips for the knife
    engine::AnimationClip* backAni = nullptr;

    engine::AnimationClip* ReturnBackstabAnimation() override { return backAni; }
    engine::AnimationClip* ReturnFrontstabAnimation() override { return frontAni; }
    void FrontStab(engine::Transform* shooter) override;

    void EndFStab() { FrontStabOutcome(); }
};

}  // namespace korvane
