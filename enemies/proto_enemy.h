#pragma once
// The enemy base. Only the answers to the level controller's messages are
// here so far; the behaviours come with each enemy kind.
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
};

}  // namespace korvane
