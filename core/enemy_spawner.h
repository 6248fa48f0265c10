#pragma once
// A spawner marker, one per child of a sector's "Spawners": the side and kind
// it generates at sector start and for generators and triggers, and, unless
// generate-only, a revival point for dead enemies of its side.
#include <string>

#include "core/enemy_types.h"
#include "engine/scene/component.h"

namespace korvane {

class LevelControl;

class EnemySpawner : public engine::Component {
    KV_COMPONENT(EnemySpawner, engine::Component)
public:
    static constexpr const char* kEnemyFolder = "Prefabs/Enemies/";

    bool generateOnly = false;
    int generationLimit = 2;
    bool dontSetToRespawn = false;
    gType generationType = gType::Spec;
    std::string generationTag;  // the side's tag; empty for the sides without one
    firstGen firstGeneration = firstGen::None;
    startAction enemyStartsFrom = startAction::Idle;
    engine::Ref<LevelControl> levelControl;

    void Awake() override;
    void Update() override {}
    // The new enemy's root, or none for kind None or a missing template.
    virtual engine::Transform* GenerateNewEnemy();
    virtual void RegenerateEnemy(const std::string& /*nameId*/) {}

    std::string EnemyKey() const;
};

}  // namespace korvane
