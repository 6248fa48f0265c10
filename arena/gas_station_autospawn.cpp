/*
 * Runs a fight against the clock: the player's entry starts the boss bar, the first batch and the
 * timer, and Update then paces the reinforcements and drains the bar. EndAmbush, reached from the
 * timer or from the pacing, loads the next level. The number of enemies waiting is a LevelControl
 * static, shared with code outside this component, while the place in the list is kept here in
 * nextSpawnId.
 */
#include "arena/gas_station_autospawn.h"

#include "arena/arena_links.h"
#include "arena/wave_reinforcement.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "interface/in_game_gui.h"

namespace korvane {

namespace {
constexpr const char* kSettingsFolder = "Settings/";
constexpr int kPlayerLayer = 8;
}  // namespace

KV_REGISTER(GasStationAutospawn) {
    t.Field("spawners", &GasStationAutospawn::spawners)
        .Field("spawnTime", &GasStationAutospawn::spawnTime)
        .Field("spawnListName", &GasStationAutospawn::spawnListName)
        .Field("bossImage", &GasStationAutospawn::bossImage)
        .Field("bossNameCode", &GasStationAutospawn::bossNameCode)
        .Field("ambushTime", &GasStationAutospawn::ambushTime)
        .Field("levelToLoad", &GasStationAutospawn::levelToLoad);
}

void GasStationAutospawn::Start() {
    // Overwrites the code with its translation, so this must run once only; a second pass would
    // look up the translated text.
    bossNameCode = ArenaLinks::Get().Translate(bossNameCode);
    ambushTimer = Timer();
    lastSpawnTimer = Timer();
    engine::GameObject* global = engine::GameObject::Find("_global");
    levelControl = global ? global->GetComponent<LevelControl>() : nullptr;
    SplitSettingsFile();
}

void GasStationAutospawn::SplitSettingsFile() { spawnList = reinforcement::LoadList(kSettingsFolder + spawnListName); }

void GasStationAutospawn::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || other->gameObject()->layer() != kPlayerLayer) return;
    // With its collider off the trigger cannot fire again, so walking out and back in does not
    // restart the fight.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    StartAction();
}

void GasStationAutospawn::StartAction() {
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) {
        gui->SetBossHealthBar(bossImage, bossNameCode);
        gui->UpdateBossHealth(1);
    }
    FirstGeneration();
    // The hold-out time counts from here, after the first batch, and not from the loading of the
    // scene.
    ambushTimer.Reset();
    ambushStarted = true;
    // The count is static and may hold a value from before the fight; it starts from zero once the
    // old enemies are cleared.
    LevelControl::enemiesWaitingForRespawn = 0;
}

void GasStationAutospawn::FirstGeneration() {
    LevelControl* level = levelControl.TryGet();
    KV_FAIL_IF(level == nullptr, , "hold-out '{}': no LevelControl on \"_global\"", gameObject()->name());
    // Clearing comes before placing, otherwise the first batch would be swept away with the old
    // enemies.
    level->DestroyAllEnemies();
    if (!spawners.empty()) level->ManualPlaceEnemies(TransformList(spawners.begin(), spawners.end()));
}

void GasStationAutospawn::Update() {
    if (!ambushStarted) return;
    // The test includes equality on purpose: with 10 lines, nextSpawnId 10 means the list is used
    // up, but the check for the last deaths must still run.
    if (nextSpawnId <= static_cast<int>(spawnList.size())) CheckIfNeedRespawn();
    // EndAmbush may have run inside CheckIfNeedRespawn; going on could call it again and request
    // the scene twice.
    if (!ambushStarted) return;  // the end test has ended it
    const float elapsed = ambushTimer.Seconds();
    if (elapsed < ambushTime) {
        // The bar shows the share of time left: 30 s into 120 gives (120 - 30) / 120 = 0.75.
        if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->UpdateBossHealth((ambushTime - elapsed) / ambushTime);
    } else {
        EndAmbush();
    }
}

void GasStationAutospawn::CheckIfNeedRespawn() {
    reinforcement::Pace(
        lastSpawnTimer, spawnTime, nextSpawnId == static_cast<int>(spawnList.size()),
        LevelControl::enemiesWaitingForRespawn, [this] { return AllEnemiesAreDead(); }, [this] { EndAmbush(); },
        [this] { PlaceNewEnemyFromList(); });
}

void GasStationAutospawn::PlaceNewEnemyFromList() {
    LevelControl::enemiesWaitingForRespawn -= 1;
    const std::optional<std::string> key = reinforcement::TakeLine(spawnList, nextSpawnId, name());
    if (!key) return;
    // The spawner is noted before the turn moves on, so the first reinforcement uses the starting
    // lastSpawnerId. GenerateNewEnemy reads randomSpawner, which therefore has to be set before
    // Place; despite its name it follows a fixed turn here.
    randomSpawner = lastSpawnerId;
    NextSpawnerId();
    if (LevelControl* level = levelControl.TryGet())
        reinforcement::Place(*level, *key, reinforcement::SpawnerAt(spawners, randomSpawner),
                             {.run = reinforcement::Run::AfterPlacing},
                             [this](const std::string& type) { return GenerateNewEnemy(type); });
}

engine::Transform* GasStationAutospawn::GenerateNewEnemy(const std::string& type) {
    return reinforcement::GenerateNewEnemy(type, reinforcement::SpawnerAt(spawners, randomSpawner), false);
}

bool GasStationAutospawn::AllEnemiesAreDead() { return reinforcement::AllEnemiesAreDead(levelControl.TryGet()); }

void GasStationAutospawn::NextSpawnerId() { reinforcement::NextInTurn(lastSpawnerId, spawners.size()); }

void GasStationAutospawn::EndAmbush() {
    nextSpawnId += 1;
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->HideBossHealthBar();
    ambushStarted = false;
    engine::SceneManager::LoadScene(levelToLoad);
}

}  // namespace korvane
