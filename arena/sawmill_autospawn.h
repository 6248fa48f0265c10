#pragma once
// A story level's locked-room fight: the sector door and the cell doors
// shut, a boss bar with a title shows, reinforcements from
// "Settings/<spawnListName>" charge the player from random spawners, and
// when the list is used up and every enemy is dead the doors reopen.
#include <string>
#include <vector>

#include "core/level_control.h"
#include "core/timer.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/ui/sprite.h"
#include "levels/sector_door.h"

namespace korvane {

class SawmillAutospawn : public engine::Component {
    KV_COMPONENT(SawmillAutospawn, engine::Component)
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
    std::vector<engine::Ref<engine::Transform>> cellDoors;
    engine::Ref<SectorDoor> sectorDoor;
    engine::Sprite* bossImage = nullptr;
    std::string bossNameCode;  // its translation from the start on

    void Start() override;
    void Update() override;
    virtual void SplitSettingsFile();
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void StartAction();
    virtual void EndAmbush();
    virtual void OpenCellDoors();
    virtual void CloseCellDoors();
    virtual void OpenSectorDoor();
    virtual void CloseSectorDoor();
    virtual void FirstGeneration();
    virtual void CheckIfNeedRespawn();
    virtual void PlaceNewEnemyFromList();
    virtual engine::Transform* GenerateNewEnemy(const std::string& type);
    virtual bool AllEnemiesAreDead();
};

}  // namespace korvane
