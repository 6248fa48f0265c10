/*
 * Runs a fight in a closed room: the player's entry shuts the doors, shows the boss bar and places
 * the first batch, after which Update lets the shared pacing bring reinforcements. There is no
 * time limit; only the pacing calls EndAmbush, which opens the doors and stops the updates. The
 * number of enemies waiting is a LevelControl static, while the place in the list is kept here in
 * nextSpawnId.
 */
#include "arena/sawmill_autospawn.h"

#include "arena/arena_links.h"
#include "arena/wave_messages.h"
#include "arena/wave_reinforcement.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"

namespace korvane {

namespace {
constexpr const char* kSettingsFolder = "Settings/";
constexpr int kPlayerLayer = 8;
}  // namespace

KV_REGISTER(SawmillAutospawn) {
    t.Field("spawners", &SawmillAutospawn::spawners)
        .Field("spawnTime", &SawmillAutospawn::spawnTime)
        .Field("spawnListName", &SawmillAutospawn::spawnListName)
        .Field("cellDoors", &SawmillAutospawn::cellDoors)
        .Field("sectorDoor", &SawmillAutospawn::sectorDoor)
        .Field("bossImage", &SawmillAutospawn::bossImage)
        .Field("bossNameCode", &SawmillAutospawn::bossNameCode);
}

void SawmillAutospawn::Start() {
    // The field holds the code before this line and the shown title after it, so it must not be
    // translated twice.
    bossNameCode = ArenaLinks::Get().Translate(bossNameCode);
    lastSpawnTimer = Timer();
    engine::GameObject* global = engine::GameObject::Find("_global");
    levelControl = global ? global->GetComponent<LevelControl>() : nullptr;
    SplitSettingsFile();
}

void SawmillAutospawn::SplitSettingsFile() { spawnList = reinforcement::LoadList(kSettingsFolder + spawnListName); }

void SawmillAutospawn::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || other->gameObject()->layer() != kPlayerLayer) return;
    // Switching off its own collider makes the room a single event; nothing here turns it on
    // again, even after the doors reopen.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    StartAction();
}

void SawmillAutospawn::StartAction() {
    CloseSectorDoor();
    CloseCellDoors();
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) {
        gui->SetBossHealthBar(bossImage, bossNameCode);
        // The bar serves as a title only: it is set to 0 here and not changed again until
        // EndAmbush hides it.
        gui->UpdateBossHealth(0);
    }
    FirstGeneration();
    ambushStarted = true;
    // Reset after the old enemies are cleared, so that no count from earlier in the level brings
    // extra reinforcements.
    LevelControl::enemiesWaitingForRespawn = 0;
}

void SawmillAutospawn::CloseSectorDoor() {
    if (SectorDoor* door = sectorDoor.TryGet()) door->CloseDoorFast();
}

void SawmillAutospawn::OpenSectorDoor() {
    if (SectorDoor* door = sectorDoor.TryGet()) door->OpenSectorDoor();
}

void SawmillAutospawn::CloseCellDoors() {
    // Cell doors are plain transforms, so they are told by message, while the sector door is
    // called directly. References that no longer resolve are skipped.
    for (const auto& door : cellDoors)
        if (engine::Transform* t = door.TryGet()) t->gameObject()->SendMessage(kCloseDoor);
}

void SawmillAutospawn::OpenCellDoors() {
    for (const auto& door : cellDoors)
        if (engine::Transform* t = door.TryGet()) t->gameObject()->SendMessage(kOpenDoor);
}

void SawmillAutospawn::FirstGeneration() {
    LevelControl* level = levelControl.TryGet();
    // Without a LevelControl nothing is cleared or placed, yet StartAction carries on and the
    // doors stay shut.
    KV_FAIL_IF(level == nullptr, , "locked room '{}': no LevelControl on \"_global\"", gameObject()->name());
    // The old enemies go first; clearing after placing would remove the new batch too.
    level->DestroyAllEnemies();
    if (!spawners.empty()) level->ManualPlaceEnemies(TransformList(spawners.begin(), spawners.end()));
}

void SawmillAutospawn::Update() {
    // Equality keeps the check alive once the list is used up, as the last enemies still have to
    // die before the doors open.
    if (ambushStarted && nextSpawnId <= static_cast<int>(spawnList.size())) CheckIfNeedRespawn();
}

void SawmillAutospawn::CheckIfNeedRespawn() {
    reinforcement::Pace(
        lastSpawnTimer, spawnTime, nextSpawnId == static_cast<int>(spawnList.size()),
        LevelControl::enemiesWaitingForRespawn, [this] { return AllEnemiesAreDead(); }, [this] { EndAmbush(); },
        [this] { PlaceNewEnemyFromList(); });
}

void SawmillAutospawn::PlaceNewEnemyFromList() {
    LevelControl::enemiesWaitingForRespawn -= 1;
    const std::optional<std::string> key = reinforcement::TakeLine(spawnList, nextSpawnId, name());
    // Guards the random pick below, which needs at least one spawner to choose from.
    if (!key || spawners.empty()) return;
    // Stored in the member rather than a local because GenerateNewEnemy, called back from Place,
    // reads it. With 4 spawners the pick is 0 to 3, and the same one may come up twice running.
    randomSpawner = engine::Random::Range(0, static_cast<int>(spawners.size()));
    if (LevelControl* level = levelControl.TryGet())
        reinforcement::Place(*level, *key, reinforcement::SpawnerAt(spawners, randomSpawner),
                             {.run = reinforcement::Run::AfterMaking},
                             [this](const std::string& type) { return GenerateNewEnemy(type); });
}

engine::Transform* SawmillAutospawn::GenerateNewEnemy(const std::string& type) {
    return reinforcement::GenerateNewEnemy(type, reinforcement::SpawnerAt(spawners, randomSpawner), false);
}

bool SawmillAutospawn::AllEnemiesAreDead() { return reinforcement::AllEnemiesAreDead(levelControl.TryGet()); }

void SawmillAutospawn::EndAmbush() {
    OpenSectorDoor();
    OpenCellDoors();
    // Moves past the end of the list: with 10 lines the index goes from 10 to 11, so the test in
    // Update fails even apart from ambushStarted.
    nextSpawnId += 1;
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->HideBossHealthBar();
    ambushStarted = false;
}

}  // namespace korvane
