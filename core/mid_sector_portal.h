#pragma once
// A checkpoint portal: a trigger volume between two sectors. The player
// entering it switches the level to the next sector (doors, enemies, save);
// every entry, a switch or not, re-applies the next sector's respawn policy
// and replays its doors.
#include "core/enemy_types.h"
#include "engine/scene/component.h"

namespace korvane {

class LevelControl;
class SectorDoor;

class MidSectorPortal : public engine::Component {
    KV_COMPONENT(MidSectorPortal, engine::Component)
public:
    static constexpr int kPlayerLayer = 8;
    static constexpr float kSavedMessageSeconds = 5;
    static constexpr const char* kSavedText = "GAMESAVED";

    engine::Ref<LevelControl> levelControl;
    int nextSector = 0;
    engine::Ref<SectorDoor> prevSectorDoor;
    engine::Ref<SectorDoor> nextSectorDoor;
    int nextSectorSpawnDelay = 10;
    spawnTypes sectorSpawnMethod = spawnTypes::random;
    bool searchForFurtherSpawner = true;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void OpenPortalDoor();
    virtual void ClosePortalDoor();
    virtual void CloseExitPortalDoor();

private:
    void SwitchSector(engine::Collider* other);
    void BringSupportBot(engine::Collider* other);
};

}  // namespace korvane
