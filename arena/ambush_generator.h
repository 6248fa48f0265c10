#pragma once
// A story level's ambush in a sector, on its trigger volume (or started by a
// breaking door): action music, a camera show, the doors shut with a clang,
// a first batch at the spawners, reinforcements from "Settings/<spawnListName>",
// and once all are dead the doors reopen and the level's music returns. It
// runs its fight once: the list is never read again.
#include <string>
#include <vector>

#include "arena/wave_messages.h"
#include "core/level_control.h"
#include "core/timer.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace korvane {

// When the camera flies to the ambush's point of interest.
enum class cameraShowEvents { StartAndEnd = 0, StartOnly = 1, EndOnly = 2 };

class AmbushGenerator : public engine::Component {
    KV_COMPONENT(AmbushGenerator, engine::Component)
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
    engine::Ref<engine::GameObject> objectToActivate;
    std::vector<engine::Ref<engine::Transform>> doors;
    cameraShowEvents cameraShow = cameraShowEvents::StartAndEnd;
    engine::Ref<engine::Transform> cameraTarget;
    float cameraMoveTime = 1;
    float cameraStayTime = 1;
    engine::Ref<engine::AudioSource> ambushAudio;
    engine::AudioClip* closedDoorSound = nullptr;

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
    virtual void OpenAllDoors();
    virtual void CloseAllDoors();

private:
    void ShowCamera(bool atStart);
};

}  // namespace korvane

KV_ENUM_NAMES(korvane::cameraShowEvents, {korvane::cameraShowEvents::StartAndEnd, "StartAndEnd"},
              {korvane::cameraShowEvents::StartOnly, "StartOnly"}, {korvane::cameraShowEvents::EndOnly, "EndOnly"})
