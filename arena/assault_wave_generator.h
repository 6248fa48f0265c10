#pragma once
// One arena sector's wave, on the sector's trigger volume: the player walks
// in, the doors shut, a first batch stands at the spawners, reinforcements
// follow from "Settings/ArenaWaves/Wave<N>" until the list is used up, and
// once every enemy is dead the doors reopen and the cell door towards the
// next sector opens (or, in the final sector, the win screen shows). The
// static enemies-left counter is the one every arena enemy counts itself
// off on when it dies.
#include <string>
#include <vector>

#include "arena/wave_messages.h"
#include "core/level_control.h"
#include "core/timer.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace korvane {

class AssaultWaveGenerator : public engine::Component {
    KV_COMPONENT(AssaultWaveGenerator, engine::Component)
public:
    static constexpr int kShownMax = 999;

    std::vector<engine::Ref<engine::Transform>> spawners;
    engine::Ref<engine::GameObject> sectorLabels;
    float spawnTime = 5;
    bool finalWave = false;
    std::vector<engine::Ref<engine::Transform>> doors;        // cell doors
    std::vector<engine::Ref<engine::Transform>> sectorDoors;  // checkpoint portals
    float cameraMoveTime = 1;
    float cameraStayTime = 1;

    engine::Ref<engine::AudioSource> ambushAudio;
    engine::AudioClip* closedDoorSound = nullptr;
    engine::Ref<LevelControl> levelControl;
    Timer lastSpawnTimer;
    std::string spawnListName;
    std::vector<std::string> spawnList;
    int nextSpawnId = 0;
    int lastSpawnerId = 0;
    int randomSpawner = 0;
    bool ambushStarted = false;

    // Not kept from going below 0; only the text is limited.
    static int enemiesOnWave;

    virtual void ResetSettings();
    void Start() override;
    void Update() override;
    virtual void SplitSettingsFile();
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void StartAction();
    virtual void PlaceSupportNearPlayer();
    virtual void EndAmbush();
    virtual void FirstGeneration();
    virtual void CheckIfNeedRespawn();
    virtual void PlaceNewEnemyFromList();
    virtual engine::Transform* GenerateNewEnemy(const std::string& type);
    virtual bool AllEnemiesAreDead();
    virtual void NextSpawnerId();
    virtual void OpenAllDoors();
    virtual void CloseAllDoors();
    virtual void EndWave();
    virtual void OpenCellDoor();
    virtual void InitiateEndSequence();

    static void EnemyKilled();
    static void UpdateEnemyCount();

    static void ResetStatics();

private:
    int Lines() const { return static_cast<int>(spawnList.size()); }
};

}  // namespace korvane
