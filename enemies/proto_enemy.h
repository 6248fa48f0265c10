#pragma once
// The common root of every enemy and bot, and of the one level object that
// can be knifed: it answers the player's knife stab with the clip the player
// plays. The base also answers the level core's messages, so a body built
// only on it dies, comes back and takes its start orders; each enemy kind
// overrides what it does differently.
// The message names its registration uses: a derived kind registered in
// another file runs that registration first (docs/engine.md).
#include "core/core_messages.h"
#include "enemies/enemy_messages.h"
#include "engine/anim/animation_clip.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace korvane {

class MainDamageReciever;

class ProtoEnemy : public engine::Component {
    KV_COMPONENT(ProtoEnemy, engine::Component)
public:
    void Awake() override {}
    // The clip the player plays when knifing this body from behind or the
    // front; none in the base, so the stab is not played.
    virtual engine::AnimationClip* ReturnBackstabAnimation() { return nullptr; }
    virtual engine::AnimationClip* ReturnFrontstabAnimation() { return nullptr; }

    // Answers to the damage model and the level core.
    virtual void KillMain() {}
    virtual void MainRevive();
    virtual void makeEnemyRun() {}
    virtual void makeEnemyWait() {}
    virtual void ApplyMultiplyers(const engine::Vector2& /*mult*/) {}

protected:
    // The health component on the same object, looked up on each use.
    MainDamageReciever* Health() const;
};

}  // namespace korvane
