/*
 * Runs the timed waves as a small state machine: Update calls currentAction, and the steps replace
 * it as they finish. CountdownToStart waits on arenaTimer, StartNextWave loads the wave's lines
 * and places the first batch, and UpdateWave feeds in the remaining lines until WaitForNextWave
 * starts the next pause or the end sequence. The wave number, enemy count and wave flag are
 * static, so kills and terminal use reach them without an instance. InitWaveGen has to run before
 * the first wave, since it finds the level control and terminal and loads the lists.
 */
#include "arena/arena_wave_generator.h"

#include <fmt/format.h>

#include "arena/arena_store.h"
#include "arena/cred.h"
#include "arena/exp.h"
#include "arena/wave_messages.h"
#include "arena/wave_reinforcement.h"
#include "core/statics_reset.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/resources/text_resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "interface/get_translate.h"
#include "interface/in_game_gui.h"

namespace korvane {

namespace {
const StaticsReset kStatics{&ArenaWaveGenerator::ResetStatics, StaticsLife::Scene};
constexpr const char* kWaveFolder = "Settings/ArenaWaves/Wave";
constexpr int kCountdownFont = 30;
constexpr int kWaveFont = 17;
constexpr float kEndDelay = 3;
constexpr int kNextWaveBanner = 0;
constexpr int kLevelUpBanner = 1;
constexpr float kDeveloperCredits = 100;

engine::Text* WaveText() { return InGameGUI::waveText.TryGet(); }
}  // namespace

int ArenaWaveGenerator::nextWave = 0;
int ArenaWaveGenerator::enemiesOnWave = 0;
bool ArenaWaveGenerator::waveInProcess = false;

KV_REGISTER(ArenaWaveGenerator) {
    t.Field("startFromWave", &ArenaWaveGenerator::startFromWave).Field("spawners", &ArenaWaveGenerator::spawners);
    KV_STATE(ArenaWaveGenerator, CountdownToStart);
    KV_STATE(ArenaWaveGenerator, UpdateWave);
    KV_STATE(ArenaWaveGenerator, InitiateEndSequence);
    KV_STATE(ArenaWaveGenerator, Wait);
}

// Gives currentAction a target from construction on, as Update calls it without a check.
ArenaWaveGenerator::ArenaWaveGenerator() { currentAction.Set(this, &ArenaWaveGenerator::CountdownToStart); }

void ArenaWaveGenerator::ResetStatics() {
    nextWave = 0;
    enemiesOnWave = 0;
    waveInProcess = false;
}

void ArenaWaveGenerator::UpdateEnemyCount() {
    if (engine::Text* left = InGameGUI::enemyLeftText.TryGet()) left->SetText(std::to_string(enemiesOnWave));
}

// Static because AssaultWaveGenerator::EnemyKilled passes deaths on here without knowing an
// instance, and does so only while waveInProcess is set.
void ArenaWaveGenerator::EnemyKilled() {
    enemiesOnWave -= 1;
    UpdateEnemyCount();
}

void ArenaWaveGenerator::OpenTerminal() {
    if (!waveInProcess) ArenaStore::OpenStore();
}

void ArenaWaveGenerator::Start() {
    currentAction.Set(this, &ArenaWaveGenerator::CountdownToStart);
    InitWaveGen();
}

void ArenaWaveGenerator::InitWaveGen() {
    waveInProcess = false;
    // A negative startFromWave counts as 0. The number is zero-based, so 3 begins with the list
    // Wave3, shown to the player as wave 4.
    nextWave = std::max(startFromWave, 0);
    arenaTimer = Timer();
    lastSpawnTimer = Timer();
    arenaTimer.Reset();
    engine::GameObject* global = engine::GameObject::Find("_global");
    levelControl = global ? global->GetComponent<LevelControl>() : nullptr;
    terminal = transform()->Find("Terminal");
    KV_WARN_IF(!terminal, "timed waves '{}': no child \"Terminal\"", gameObject()->name());
    // The first batch is placed at the spawners, so the top-ups begin after as many lines as there
    // are spawners: with 4 of them, at index 4. WaitForNextWave sets the same start for each later
    // wave.
    nextSpawnId = static_cast<int>(spawners.size());
    if (engine::Text* text = WaveText()) text->SetFontSize(kCountdownFont);
    LoadWaveList();
}

void ArenaWaveGenerator::LoadWaveList() {
    waveLists.clear();
    for (int i = 0; i < waveCount; ++i) {
        // A missing list is still pushed, as an empty optional, so that the index in waveLists
        // stays equal to the wave number.
        waveLists.push_back(engine::LoadText(fmt::format("{}{}", kWaveFolder, i)));
        KV_WARN_IF(!waveLists.back(), "timed waves: no list {}{}; that wave brings its first batch only", kWaveFolder,
                   i);
    }
}

void ArenaWaveGenerator::Update() {
    currentAction();
    if (engine::Input::GetKey("m")) Exp::GainExp(0, Cred(kDeveloperCredits));
    if (engine::Application::isEditor() && engine::Input::GetKeyDown("b")) engine::Time::SetTimeScale(0);
}

// startTime is the length of the countdown under way: 20 seconds before the first wave unless
// changed, then midWaveTime, 40, once WaitForNextWave has set it. The text is written on each call
// until the time is reached.
void ArenaWaveGenerator::CountdownToStart() {
    const float elapsed = arenaTimer.Seconds();
    if (elapsed < startTime) {
        if (engine::Text* text = WaveText())
            text->SetText(fmt::format("{}", static_cast<int>(Exp::RoundHalfEven(startTime - elapsed))));
        return;
    }
    StartNextWave();
}

// Closes the store and the terminal before the wave flag goes up. The spawn list must be loaded
// before UpdateWave takes over, because that step compares nextSpawnId with the number of lines.
void ArenaWaveGenerator::StartNextWave() {
    InGameGUI::MakeWaveMessage(GetTranslate::ByCode("WAVEBEG"), kNextWaveBanner);
    ArenaStore::CloseStore();
    SendToTerminal(kCloseAcess);
    waveInProcess = true;
    LevelControl::enemiesWaitingForRespawn = 0;
    LoadNextWaveSpawnList();
    FirstGeneration();
    currentAction.Set(this, &ArenaWaveGenerator::UpdateWave);
}

// Splits the current wave's text into one entry per line and takes the number of lines as the
// enemy count. A wave without a list gets no lines and a count of 0.
void ArenaWaveGenerator::LoadNextWaveSpawnList() {
    if (engine::Text* text = WaveText()) {
        text->SetFontSize(kWaveFont);
        text->SetText(fmt::format("wave\n{}/10", nextWave + 1));
    }
    const bool listed = nextWave >= 0 && nextWave < static_cast<int>(waveLists.size()) &&
                        waveLists[static_cast<std::size_t>(nextWave)].has_value();
    spawnList =
        listed ? engine::Split(*waveLists[static_cast<std::size_t>(nextWave)], '\n') : std::vector<std::string>{};
    enemiesOnWave = Lines();
    UpdateEnemyCount();
}

// Clears the field before placing the batch, so enemies left from earlier don't mix with the new
// wave. Without a LevelControl nothing is placed.
void ArenaWaveGenerator::FirstGeneration() {
    LevelControl* level = levelControl.TryGet();
    KV_FAIL_IF(level == nullptr, , "timed waves '{}': no LevelControl on \"_global\"", gameObject()->name());
    level->DestroyAllEnemies();
    if (!spawners.empty()) level->ManualPlaceEnemies(TransformList(spawners.begin(), spawners.end()));
}

void ArenaWaveGenerator::UpdateWave() {
    // The index may equal the line count, and that is the stage where all lines are used but
    // enemies may remain. With 10 lines, values up to 10 still go to CheckIfNeedRespawn and 11
    // ends the wave. An empty list with 4 spawners ends on the first pass, since 4 is not below 1.
    if (nextSpawnId < Lines() + 1) CheckIfNeedRespawn();
    else WaitForNextWave();
}

void ArenaWaveGenerator::CheckIfNeedRespawn() {
    // The third argument tells Pace that the list is used up. The callbacks supply this mode's own
    // test for a beaten wave, enemiesOnWave at 0, and its own way to end a wave or place an enemy.
    reinforcement::Pace(
        lastSpawnTimer, spawnTime, nextSpawnId == Lines(), LevelControl::enemiesWaitingForRespawn,
        [] { return enemiesOnWave == 0; }, [this] { WaitForNextWave(); }, [this] { PlaceNewEnemyFromList(); });
}

void ArenaWaveGenerator::PlaceNewEnemyFromList() {
    // The waiting respawn is used up even if no key comes back, in which case nothing is placed.
    LevelControl::enemiesWaitingForRespawn -= 1;
    const std::optional<std::string> key = reinforcement::TakeLine(spawnList, nextSpawnId, name());
    if (!key) return;
    // Despite its name, randomSpawner is not random: it takes lastSpawnerId before NextSpawnerId
    // moves that on, so the first top-up uses spawner 0. It must be set before Place, whose
    // callback GenerateNewEnemy reads it.
    randomSpawner = lastSpawnerId;
    NextSpawnerId();
    if (LevelControl* level = levelControl.TryGet())
        reinforcement::Place(*level, *key, reinforcement::SpawnerAt(spawners, randomSpawner), {},
                             [this](const std::string& type) { return GenerateNewEnemy(type); });
}

engine::Transform* ArenaWaveGenerator::GenerateNewEnemy(const std::string& type) {
    return reinforcement::GenerateNewEnemy(type, reinforcement::SpawnerAt(spawners, randomSpawner), false);
}

void ArenaWaveGenerator::NextSpawnerId() { reinforcement::NextInTurn(lastSpawnerId, spawners.size()); }

// Saves the experience, then moves to the next wave. Finishing wave index 9 makes nextWave 10,
// equal to waveCount, which leads to the end sequence; there the terminal stays shut and
// waveInProcess stays set. Otherwise the terminal opens and a new countdown begins.
void ArenaWaveGenerator::WaitForNextWave() {
    Exp::SaveExp();
    nextWave += 1;
    if (nextWave == waveCount) {
        InGameGUI::MakeWaveMessage(GetTranslate::ByCode("SURVIVEDMES"), kLevelUpBanner);
        currentAction.Set(this, &ArenaWaveGenerator::InitiateEndSequence);
        arenaTimer.Reset();
        return;
    }
    InGameGUI::MakeWaveMessage(GetTranslate::ByCode("FINDTERM"), kNextWaveBanner);
    SendToTerminal(kOpenAcess);
    waveInProcess = false;
    arenaTimer.Reset();
    if (engine::Text* text = WaveText()) text->SetFontSize(kCountdownFont);
    startTime = midWaveTime;
    currentAction.Set(this, &ArenaWaveGenerator::CountdownToStart);
    nextSpawnId = static_cast<int>(spawners.size());
}

void ArenaWaveGenerator::InitiateEndSequence() {
    if (!(arenaTimer.Seconds() > kEndDelay)) return;
    // Moves to Wait before anything else, so the win screen is started once and a missing
    // interface is reported once, not on each frame.
    currentAction.Set(this, &ArenaWaveGenerator::Wait);
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    KV_FAIL_IF(gui == nullptr, , "timed waves '{}': no interface for the arena-end screen", gameObject()->name());
    StartCoroutine(gui->SetWinScreen());
}

void ArenaWaveGenerator::SendToTerminal(const engine::Message<>& message) {
    if (engine::Transform* t = terminal.TryGet()) t->gameObject()->SendMessage(message);
}

}  // namespace korvane
