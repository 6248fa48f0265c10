#pragma once
// A story level's timed hold-out: a boss bar shows the time left while
// reinforcements from "Settings/<spawnListName>" charge the player; when the
// time runs out, or the list is used up and every enemy is dead, the next
// level loads.
#include <string>
#include <vector>

#include "core/level_control.h"
#include "core/timer.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/ui/sprite.h"

namespace korvane {

class GasStationAutospawn : public engine::Component {
    KV_COMPONENT(GasStationAutospawn, engine::Component)
public:
    std::vector<engine::Ref<engine::Transform>> spawners;
    float spawnTime = 5;
    std::string spawnListName;
    std::vector<std::string> spawnList;
    int nextSpawnId = 0;
    int lastSpawnerId = 0;
    int randomSpawner = 0;
    bool ambushStarted = false;
    Timer lastSpawnTimer;
    engine::Ref<LevelControl> levelControl;
    engine::Sprite* bossImage = nullptr;
    std::string bossNameCode;  // its translation from the start on
    float ambushTime = 120;    // s to hold out
    int levelToLoad = 5;       // build index
    Timer ambushTimer;

    void Start() override;
    void Update() override;
    virtual void SplitSettingsFile();
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void StartAction();
    virtual void EndAmbush();
    virtual void FirstGeneration();
    virtual void CheckIfNeedRespawn();
    virtual void PlaceNewEnemyFromList();
    virtual engine::Transform* GenerateNewEnemy(const std::string& type);
    virtual bool AllEnemiesAreDead();
    virtual void NextSpawnerId();
};

}  // namespace korvane
