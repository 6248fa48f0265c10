/*
 * Runs a sector's wave from the moment the player enters its trigger. StartAction resets the
 * counters, closes the doors, loads the list for ArenaStatus::arenaCurrentWave and schedules
 * FirstGeneration, which sets ambushStarted. From then on Update feeds in the remaining lines
 * until EndAmbush clears the flag, and EndWave either opens the way to the next sector or shows
 * the win screen. The enemy count is static, so deaths can be reported without an instance.
 */
#include "arena/assault_wave_generator.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "arena/arena_links.h"
#include "arena/arena_status.h"
#include "arena/arena_store.h"
#include "arena/arena_wave_generator.h"
#include "arena/exp.h"
#include "arena/wave_messages.h"
#include "arena/wave_reinforcement.h"
#include "core/core_messages.h"
#include "core/music_player.h"
#include "core/statics_reset.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "interface/in_game_gui.h"
#include "levels/cell_door.h"

namespace korvane {

namespace {
const StaticsReset kStatics{&AssaultWaveGenerator::ResetStatics, StaticsLife::Run};
constexpr const char* kWaveFolder = "Settings/ArenaWaves/";
constexpr const char* kDoorSound = "Sounds/Assault/Noises/SteelDoorClose";
constexpr float kDoorVolume = 0.5f;
constexpr float kSupportBehind = 0.2f;  // m behind the player
constexpr int kPlayerLayer = 8;
constexpr int kNextWaveBanner = 0;
}  // namespace

int AssaultWaveGenerator::enemiesOnWave = 0;

// The designer's fields; the rest is set up at start. The doors' steps and
// the first batch also run as delayed calls.
KV_REGISTER(AssaultWaveGenerator) {
    t.Field("spawners", &AssaultWaveGenerator::spawners)
        .Field("sectorLabels", &AssaultWaveGenerator::sectorLabels)
        .Field("spawnTime", &AssaultWaveGenerator::spawnTime)
        .Field("finalWave", &AssaultWaveGenerator::finalWave)
        .Field("doors", &AssaultWaveGenerator::doors)
        .Field("sectorDoors", &AssaultWaveGenerator::sectorDoors)
        .Field("cameraMoveTime", &AssaultWaveGenerator::cameraMoveTime)
        .Field("cameraStayTime", &AssaultWaveGenerator::cameraStayTime)
        .Method(kCloseAllDoors, &AssaultWaveGenerator::CloseAllDoors)
        .Method(kOpenAllDoors, &AssaultWaveGenerator::OpenAllDoors)
        .Method(kFirstGeneration, &AssaultWaveGenerator::FirstGeneration);
}

void AssaultWaveGenerator::ResetStatics() { enemiesOnWave = 0; }

void AssaultWaveGenerator::EnemyKilled() {
    enemiesOnWave -= 1;
    UpdateEnemyCount();
    // The arena enemies count themselves off here; a timed wave's counter
    // learns of their deaths the same way, and its text is the one left shown.
    if (ArenaWaveGenerator::waveInProcess) ArenaWaveGenerator::EnemyKilled();
}

void AssaultWaveGenerator::UpdateEnemyCount() {
    // The count can fall below zero, since enemies of a timed wave are counted off here too: a
    // kill at 0 makes it -1, and the text still shows 0. The upper limit applies to the text
    // alone, not to the stored count.
    ArenaLinks::Get().EnemyLeftText(std::to_string(std::clamp(enemiesOnWave, 0, kShownMax)));
}

void AssaultWaveGenerator::Start() {
    ambushAudio = gameObject()->AddComponent<engine::AudioSource>();
    closedDoorSound = engine::Resources::Load<engine::AudioClip>(kDoorSound);
    lastSpawnTimer = Timer();
    engine::GameObject* global = engine::GameObject::Find("_global");
    levelControl = global ? global->GetComponent<LevelControl>() : nullptr;
    KV_WARN_IF(!levelControl, "wave '{}': no LevelControl on \"_global\": it places no enemies", gameObject()->name());
}

// Reacts only to colliders on the player's layer. The trigger switches itself off before the wave
// starts, so walking through it again can't restart the wave until something enables it, as
// ArenaWaveActivator does for the collider it holds.
void AssaultWaveGenerator::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || other->gameObject()->layer() != kPlayerLayer) return;
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    StartAction();
}

// Clears the progress of the previous wave, here and in LevelControl. ambushStarted goes false so
// that Update leaves the wave alone until FirstGeneration has run.
void AssaultWaveGenerator::ResetSettings() {
    lastSpawnerId = nextSpawnId = randomSpawner = 0;
    ambushStarted = false;
    spawnListName.clear();
    enemiesOnWave = 0;
    if (LevelControl* level = levelControl.TryGet()) {
        level->spawnScript = nullptr;
        level->lastSpawner = nullptr;
        level->lastSpawnerId = 0;
    }
}

void AssaultWaveGenerator::StartAction() {
    ArenaStatus::waveInProgress = true;
    // Must come before SplitSettingsFile, which fills in the list name, start index and enemy
    // count that this call clears.
    ResetSettings();
    CloseAllDoors();
    SplitSettingsFile();
    PlaceSupportNearPlayer();
    if (engine::GameObject* labels = sectorLabels.TryGet()) labels->SetActive(false);
    if (MusicPlayer* music = LevelControl::musicPlayer.TryGet()) music->StartActionMusic();
    InGameGUI::MakeWaveMessage(ArenaLinks::Get().Translate("WAVESTARTS"), kNextWaveBanner);
    // The doors were told to close at once above; if there are any, they are told again when
    // cameraMoveTime has passed.
    if (!doors.empty()) Invoke(kCloseAllDoors, cameraMoveTime);
    // Enemies wait for both camera times: with a move of 2 seconds and a stay of 3, the first
    // batch comes 5 seconds after the trigger.
    Invoke(kFirstGeneration, cameraMoveTime + cameraStayTime);
}

void AssaultWaveGenerator::SplitSettingsFile() {
    spawnListName = fmt::format("Wave{}", ArenaStatus::arenaCurrentWave);
    spawnList = reinforcement::LoadList(kWaveFolder + spawnListName);
    // Skips as many lines as there are spawners, because the first batch covers those points.
    // enemiesOnWave still counts the whole list.
    nextSpawnId = static_cast<int>(spawners.size());
    enemiesOnWave = Lines();
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->LoadArenaStats();
    UpdateEnemyCount();
}

void AssaultWaveGenerator::PlaceSupportNearPlayer() {
    engine::GameObject* bot = ArenaStore::supportGO.TryGet();
    engine::GameObject* player = LevelControl::player.TryGet();
    if (bot == nullptr || player == nullptr) return;
    auto* agent = bot->GetComponent<engine::NavMeshAgent>();
    // An enabled agent steers the transform itself, so it is switched off while the bot is moved
    // and then starts again from the new place. A bot without an agent is simply moved.
    if (agent) agent->SetEnabled(false);
    engine::Transform* p = player->transform();
    bot->transform()->SetPosition(p->position() - kSupportBehind * p->forward());
    if (agent) agent->SetEnabled(true);
}

// The two door lists take different messages: each sector portal is told to close its door and its
// exit, while the entries in doors get a single close message. Empty references are passed over.
void AssaultWaveGenerator::CloseAllDoors() {
    if (auto* source = ambushAudio.TryGet(); source && closedDoorSound)
        source->PlayOneShot(closedDoorSound, kDoorVolume);
    for (const auto& portal : sectorDoors) {
        engine::Transform* t = portal.TryGet();
        if (t == nullptr) continue;
        t->gameObject()->SendMessage(kClosePortalDoor);
        t->gameObject()->SendMessage(kCloseExitPortalDoor);
    }
    for (const auto& door : doors)
        if (engine::Transform* t = door.TryGet()) t->gameObject()->SendMessage(kCloseDoor);
}

// Opens the sector portals only. The entries in doors stay shut, apart from the one that
// OpenCellDoor picks.
void AssaultWaveGenerator::OpenAllDoors() {
    for (const auto& portal : sectorDoors)
        if (engine::Transform* t = portal.TryGet()) t->gameObject()->SendMessage(kOpenPortalDoor);
}

void AssaultWaveGenerator::FirstGeneration() {
    // Set before the LevelControl check, so Update starts pacing the wave even when no first batch
    // can be placed.
    ambushStarted = true;
    LevelControl::enemiesWaitingForRespawn = 0;
    LevelControl* level = levelControl.TryGet();
    if (level == nullptr) return;
    level->DestroyAllEnemies();
    TransformList points(spawners.begin(), spawners.end());
    if (!points.empty()) level->GenerateEnemiesForArena(points, ArenaStatus::GetMultiplyers());
}

void AssaultWaveGenerator::Update() {
    if (ambushStarted) {
        // Equality with the line count still goes to CheckIfNeedRespawn, so a used-up list doesn't
        // end the wave while enemies may be alive; only an index beyond it ends the wave directly.
        if (nextSpawnId < Lines() + 1) CheckIfNeedRespawn();
        else EndAmbush();
    }
    // A developer's shortcut through a wave.
    if (engine::Application::isEditor() && engine::Input::GetKeyDown("e")) {
        EndAmbush();
        if (LevelControl* level = levelControl.TryGet()) level->DestroyAllEnemies();
    }
}

void AssaultWaveGenerator::CheckIfNeedRespawn() {
    // Shares its pacing with the timed waves but supplies another end test: it asks LevelControl's
    // enemies through AllEnemiesAreDead and doesn't rely on enemiesOnWave reaching 0.
    reinforcement::Pace(
        lastSpawnTimer, spawnTime, nextSpawnId == Lines(), LevelControl::enemiesWaitingForRespawn,
        [this] { return AllEnemiesAreDead(); }, [this] { EndAmbush(); }, [this] { PlaceNewEnemyFromList(); });
}

void AssaultWaveGenerator::PlaceNewEnemyFromList() {
    LevelControl::enemiesWaitingForRespawn -= 1;
    const std::optional<std::string> key = reinforcement::TakeLine(spawnList, nextSpawnId, name());
    if (!key) return;
    // Takes the current spawner before the turn moves on, so the first top-up after a reset uses
    // spawner 0. GenerateNewEnemy reads randomSpawner from within Place, so it must be set by
    // then.
    randomSpawner = lastSpawnerId;
    NextSpawnerId();
    if (LevelControl* level = levelControl.TryGet())
        reinforcement::Place(*level, *key, reinforcement::SpawnerAt(spawners, randomSpawner), {.multiplyers = true},
                             [this](const std::string& type) { return GenerateNewEnemy(type); });
}

engine::Transform* AssaultWaveGenerator::GenerateNewEnemy(const std::string& type) {
    return reinforcement::GenerateNewEnemy(type, reinforcement::SpawnerAt(spawners, randomSpawner), true);
}

bool AssaultWaveGenerator::AllEnemiesAreDead() { return reinforcement::AllEnemiesAreDead(levelControl.TryGet()); }

void AssaultWaveGenerator::NextSpawnerId() { reinforcement::NextInTurn(lastSpawnerId, spawners.size()); }

void AssaultWaveGenerator::EndAmbush() {
    if (MusicPlayer* music = LevelControl::musicPlayer.TryGet()) music->StopActionMusic();
    if (!doors.empty()) Invoke(kOpenAllDoors, cameraMoveTime);
    // Stops Update from pacing the wave further; otherwise the next frame could end it a second
    // time.
    ambushStarted = false;
    EndWave();
}

// A final wave goes straight to the win screen and leaves waveInProgress set. Any other wave opens
// the portals, marks the sector cleared, shows the labels and moves arenaCurrentWave on, so the
// next StartAction loads the following list: after Wave3 comes Wave4. Experience is saved in both
// cases.
void AssaultWaveGenerator::EndWave() {
    if (finalWave) {
        InitiateEndSequence();
    } else {
        ArenaStatus::waveInProgress = false;
        OpenAllDoors();
        const LevelControl* level = levelControl.TryGet();
        const int current = level ? level->currentSector : 0;
        // Called before OpenCellDoor and the banner, which both read lastSectorCleared to work out
        // the next sector.
        ArenaStatus::SectorCleared(current);
        if (engine::GameObject* labels = sectorLabels.TryGet()) labels->SetActive(true);
        OpenCellDoor();
        ArenaStatus::arenaCurrentWave += 1;
        const int next = ArenaStatus::GetNextSector(ArenaStatus::lastSectorCleared, current);
        InGameGUI::MakeWaveMessage(fmt::format("{} {}", ArenaLinks::Get().Translate("GOTOSECTOR"), next),
                                   kNextWaveBanner);
    }
    Exp::SaveExp();
}

// Opens the first door whose destinationSector is the next sector and stops there. Entries without
// a CellDoor are skipped, and if none matches, no door opens. Without a LevelControl the current
// sector counts as 0.
void AssaultWaveGenerator::OpenCellDoor() {
    const LevelControl* level = levelControl.TryGet();
    const int next = ArenaStatus::GetNextSector(ArenaStatus::lastSectorCleared, level ? level->currentSector : 0);
    for (const auto& door : doors) {
        engine::Transform* t = door.TryGet();
        CellDoor* cell = t ? t->GetComponent<CellDoor>() : nullptr;
        if (cell != nullptr && cell->destinationSector == next) {
            cell->OpenDoor();
            return;
        }
    }
}

void AssaultWaveGenerator::InitiateEndSequence() {
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    KV_FAIL_IF(gui == nullptr, , "wave '{}': no interface for the win screen", gameObject()->name());
    StartCoroutine(gui->SetWinScreen());
}

}  // namespace korvane
