/*
 * Runs an ambush that the player sets off by walking into a trigger. StartAction starts the music
 * and the camera move and schedules the doors and the first enemies; FirstGeneration then sets
 * ambushStarted, and from there Update paces the reinforcements from the spawn list until
 * EndAmbush undoes the setup. The pacing, list reading and placing are done by the reinforcement
 * helpers, which get this object's counters and callbacks. The number of enemies waiting to
 * respawn is a static of LevelControl, shared with the rest of the level.
 */
#include "arena/ambush_generator.h"

#include "arena/wave_messages.h"
#include "arena/wave_reinforcement.h"
#include "core/music_player.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "player/player_state_machine.h"

namespace korvane {

namespace {
constexpr const char* kSettingsFolder = "Settings/";
constexpr const char* kDoorSound = "Sounds/Assault/Noises/SteelDoorClose";
constexpr float kDoorVolume = 0.5f;
// The layer a collider's object must be on to set off the ambush.
constexpr int kPlayerLayer = 8;
}  // namespace

// The three methods are registered because Invoke starts them later by these keys; a method that
// is to be delayed needs an entry here.
KV_REGISTER(AmbushGenerator) {
    t.Field("spawners", &AmbushGenerator::spawners)
        .Field("spawnTime", &AmbushGenerator::spawnTime)
        .Field("spawnListName", &AmbushGenerator::spawnListName)
        .Field("objectToActivate", &AmbushGenerator::objectToActivate)
        .Field("doors", &AmbushGenerator::doors)
        .Field("cameraShow", &AmbushGenerator::cameraShow)
        .Field("cameraTarget", &AmbushGenerator::cameraTarget)
        .Field("cameraMoveTime", &AmbushGenerator::cameraMoveTime)
        .Field("cameraStayTime", &AmbushGenerator::cameraStayTime)
        .Method(kCloseAllDoors, &AmbushGenerator::CloseAllDoors)
        .Method(kOpenAllDoors, &AmbushGenerator::OpenAllDoors)
        .Method(kFirstGeneration, &AmbushGenerator::FirstGeneration);
}

// Looks up what the later steps use. A missing "_global" leaves levelControl empty, which is
// reported only when the first enemies are due.
void AmbushGenerator::Start() {
    lastSpawnTimer = Timer();
    engine::GameObject* global = engine::GameObject::Find("_global");
    levelControl = global ? global->GetComponent<LevelControl>() : nullptr;
    SplitSettingsFile();
    ambushAudio = gameObject()->AddComponent<engine::AudioSource>();
    closedDoorSound = engine::Resources::Load<engine::AudioClip>(kDoorSound);
}

void AmbushGenerator::SplitSettingsFile() { spawnList = reinforcement::LoadList(kSettingsFolder + spawnListName); }

void AmbushGenerator::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || other->gameObject()->layer() != kPlayerLayer) return;
    // Turning off the own collider makes the trigger work once; without it, walking in again would
    // schedule a second start.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    StartAction();
}

// StartAndEnd matches both calls, the other settings only their own end. Without a target there is
// no camera move, but the callers' delays stay the same.
void AmbushGenerator::ShowCamera(bool atStart) {
    const bool wanted = cameraShow == cameraShowEvents::StartAndEnd ||
                        cameraShow == (atStart ? cameraShowEvents::StartOnly : cameraShowEvents::EndOnly);
    if (engine::Transform* target = cameraTarget.TryGet(); target && wanted)
        PlayerStateMachine::MoveCameraTo(target, cameraMoveTime, cameraStayTime);
}

// With a move time of 1 s and a stay of 2 s, the doors close after 1 s and the first enemies come
// after 3 s.
void AmbushGenerator::StartAction() {
    if (MusicPlayer* music = LevelControl::musicPlayer.TryGet()) music->StartActionMusic();
    if (engine::GameObject* shown = objectToActivate.TryGet()) shown->SetActive(true);
    ShowCamera(true);
    if (!doors.empty()) Invoke(kCloseAllDoors, cameraMoveTime);
    Invoke(kFirstGeneration, cameraMoveTime + cameraStayTime);
}

void AmbushGenerator::CloseAllDoors() {
    if (auto* source = ambushAudio.TryGet(); source && closedDoorSound)
        source->PlayOneShot(closedDoorSound, kDoorVolume);
    // Entries whose door is gone are skipped, so the remaining doors still get the message.
    for (const auto& door : doors)
        if (engine::Transform* t = door.TryGet()) t->gameObject()->SendMessage(kCloseDoor);
}

void AmbushGenerator::OpenAllDoors() {
    for (const auto& door : doors)
        if (engine::Transform* t = door.TryGet()) t->gameObject()->SendMessage(kOpenDoor);
}

void AmbushGenerator::FirstGeneration() {
    ambushStarted = true;
    // Starts the shared count afresh, so that enemies left waiting from earlier don't count
    // towards this ambush.
    LevelControl::enemiesWaitingForRespawn = 0;
    LevelControl* level = levelControl.TryGet();
    KV_FAIL_IF(level == nullptr, , "ambush '{}': no LevelControl on \"_global\"", gameObject()->name());
    // Must come before the placing, or the ambush's own first enemies would be removed as well.
    level->DestroyAllEnemies();
    if (!spawners.empty()) level->ManualPlaceEnemies(TransformList(spawners.begin(), spawners.end()));
}

// An id equal to the list's size still goes to the check, which tells Pace that the list is used
// up. With three lines, ids 0 to 3 are paced and 4 ends the ambush.
void AmbushGenerator::Update() {
    if (!ambushStarted) return;
    if (nextSpawnId <= static_cast<int>(spawnList.size())) CheckIfNeedRespawn();
    else EndAmbush();
}

void AmbushGenerator::CheckIfNeedRespawn() {
    reinforcement::Pace(
        lastSpawnTimer, spawnTime, nextSpawnId == static_cast<int>(spawnList.size()),
        LevelControl::enemiesWaitingForRespawn, [this] { return AllEnemiesAreDead(); }, [this] { EndAmbush(); },
        [this] { PlaceNewEnemyFromList(); });
}

void AmbushGenerator::PlaceNewEnemyFromList() {
    // Lowered before the line is read, so a line that yields no enemy still uses up one that was
    // waiting.
    LevelControl::enemiesWaitingForRespawn -= 1;
    const std::optional<std::string> key = reinforcement::TakeLine(spawnList, nextSpawnId, name());
    if (!key) return;
    // No random pick: it keeps the current turn's spawner before NextSpawnerId moves lastSpawnerId
    // on. It has to be set before Place, because GenerateNewEnemy reads it and must use the same
    // spawner.
    randomSpawner = lastSpawnerId;
    NextSpawnerId();
    if (LevelControl* level = levelControl.TryGet())
        reinforcement::Place(*level, *key, reinforcement::SpawnerAt(spawners, randomSpawner), {},
                             [this](const std::string& type) { return GenerateNewEnemy(type); });
}

engine::Transform* AmbushGenerator::GenerateNewEnemy(const std::string& type) {
    return reinforcement::GenerateNewEnemy(type, reinforcement::SpawnerAt(spawners, randomSpawner), true);
}

bool AmbushGenerator::AllEnemiesAreDead() { return reinforcement::AllEnemiesAreDead(levelControl.TryGet()); }

void AmbushGenerator::NextSpawnerId() { reinforcement::NextInTurn(lastSpawnerId, spawners.size()); }

// The doors open after the camera's move time, whether or not the camera moves. Clearing
// ambushStarted stops Update, so the end runs once.
void AmbushGenerator::EndAmbush() {
    if (MusicPlayer* music = LevelControl::musicPlayer.TryGet()) music->StopActionMusic();
    ShowCamera(false);
    if (!doors.empty()) Invoke(kOpenAllDoors, cameraMoveTime);
    ambushStarted = false;
    nextSpawnId += 1;
}

}  // namespace korvane
