#pragma once
// A volume that brings enemies in when the player walks in: through the level
// controller at up to three lists of spawners (so they join the sector), or
// straight from each spawner (untracked). It is used up then.
#include "core/level_utils.h"
#include "engine/scene/component.h"

namespace korvane {

class LevelControl;

class SpawnTrigger : public engine::Component {
    KV_COMPONENT(SpawnTrigger, engine::Component)
public:
    bool complexGeneration = true;
    bool destroyLastGeneration = false;
    bool saveLastGeneration = false;
    TransformList spawners;
    TransformList spawners2;
    TransformList spawners3;
    engine::Ref<LevelControl> levelControl;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void GenerateByLevelControl();
    virtual void SimpleGeneration();
};

}  // namespace korvane
