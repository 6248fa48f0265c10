#pragma once
// The enemy base. Only the answers to the level controller's messages are
// here so far; the behaviours come with each enemy kind.
#include "engine/anim/animation_clip.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace korvane {

class MainDamageReciever;

class ProtoEnemy : public engine::Component {
    KV_COMPONENT(ProtoEnemy, engine::Component)
public:
    engine::Ref<MainDamageReciever> mainDamageRec;

    void Awake() override;
    // The kinds answer these themselves; the base only brings the body back.
    virtual void KillMain() {}
    virtual void MainRevive();
    virtual void makeEnemyRun() {}
    virtual void makeEnemyWait() {}
    virtual void ApplyMultiplyers(const engine::Vector2& /*mult*/) {}
    // The player's clips for stabbing this kind; the base has none.
    virtual engine::AnimationClip* ReturnFrontstabAnimation() { return nullptr; }
    virtual engine::AnimationClip* ReturnBackstabAnimation() { return nullptr; }
};

}  // namespace korvane
