/*
 * Sets up a level and drives its respawn policy. Awake copies the scene parameters first and then
 * fills the static registry, because the player's ammunition caps are taken from those parameters.
 * Start chooses where progress comes from, then prepares the current sector and generates its
 * enemies. After that, Update runs the selected spawn state each frame. The statics fall into two
 * groups with separate resets: what belongs to the scene, and the start and pause settings.
 */
#include "core/level_control.h"

#include <fmt/format.h>

#include "core/core_messages.h"
#include "core/enemy_spawner.h"
#include "core/music_player.h"
#include "core/object_pools.h"
#include "core/scene_params.h"
#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/field_codec.h"
#include "engine/storage/key_value_store.h"
#include "interface/in_game_gui.h"
#include "interface/orvik_gamepad.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

using engine::GameObject;
using engine::Log;
using engine::Ref;

namespace {
constexpr const char* kSceneParamsObject = "_SceneParameters";
constexpr const char* kPlayerObject = "Player";
constexpr const char* kGuiHolderPath = "/_global/GuiCanvas/GuiHolder";
constexpr const char* kAutoloadKey = "Autoload";
constexpr const char* kSaveKey = "n";
constexpr const char* kLoadKey = "m";

// The object references and the waiting count are registered under the Scene lifetime, the three
// start and pause settings under Run.
const StaticsReset kSceneStatics{&LevelControl::ResetSceneStatics, StaticsLife::Scene};
const StaticsReset kRunStatics{&LevelControl::ResetRunStatics, StaticsLife::Run};
}  // namespace

Ref<GameObject> LevelControl::player;
Ref<engine::Camera> LevelControl::playerCamera;
Ref<PlayerStateMachine> LevelControl::playerStateMachine;
Ref<WeaponController> LevelControl::playerWeapon;
Ref<PlayerDamageReciever> LevelControl::playerDamage;
Ref<ObjectPools> LevelControl::objPools;
Ref<InGameGUI> LevelControl::gameGui;
Ref<engine::Transform> LevelControl::guiHolder;
Ref<MusicPlayer> LevelControl::musicPlayer;
Ref<GameObject> LevelControl::currentPatrolPoints;
int LevelControl::enemiesWaitingForRespawn = 0;
Ref<SceneParams> LevelControl::staticParams;
int LevelControl::startFromSector = 0;
bool LevelControl::loadAtStart = true;
bool LevelControl::allowPause = true;

// Runtime state only; the debug panel binds the three controls. Created after
// the scene parameters (-200) and started after the weapon controller (-100).
KV_REGISTER(LevelControl) {
    t.Method(kSetStartingSector, &LevelControl::SetStartingSector)
        .Method(kAutoloadSwitch, &LevelControl::AutoloadSwitch)
        .Method(kForceLoad, &LevelControl::ForceLoad)
        .ExecutionOrder(-50);
    // Each state that spawnMethod is set to in this file is listed here, so a new policy needs a
    // line here as well as a case in ConfigureSpawnMethod.
    KV_STATE(LevelControl, SpawnByRandom);
    KV_STATE(LevelControl, BurstSpawn);
    KV_STATE(LevelControl, ManualSpawn);
}

// A new scene reference must be cleared here too, or it would keep its value past the reset.
void LevelControl::ResetSceneStatics() {
    player = nullptr;
    playerCamera = nullptr;
    playerStateMachine = nullptr;
    playerWeapon = nullptr;
    playerDamage = nullptr;
    objPools = nullptr;
    gameGui = nullptr;
    guiHolder = nullptr;
    musicPlayer = nullptr;
    currentPatrolPoints = nullptr;
    enemiesWaitingForRespawn = 0;
    staticParams = nullptr;
}

void LevelControl::ResetRunStatics() {
    startFromSector = 0;
    loadAtStart = true;
    allowPause = true;
}

void LevelControl::Awake() {
    StaticsReset::SceneFilling();
    // Gives Update a state to call even if the scene parameters are missing and
    // ConfigureSpawnMethod is never reached.
    spawnMethod.Set(this, &LevelControl::SpawnByRandom);
    allowPause = true;
    musicPlayer = GetComponentInChildren<MusicPlayer>();
    LoadSceneParameters();
    AssignPlayer();
}

void LevelControl::LoadSceneParameters() {
    GameObject* holder = GameObject::Find(kSceneParamsObject);
    params = holder ? holder->GetComponent<SceneParams>() : nullptr;
    staticParams = params;
    // Leaving here keeps the random policy set in Awake, and AssignPlayer still runs but skips the
    // caps.
    KV_FAIL_IF(!params, , "no SceneParams on {}: the level can't be set up", kSceneParamsObject);
    currentLevelCodename = params->sceneName;
    sectorModules = params->sectorModules;
    playerSpawners.assign(params->playerSpawners.begin(), params->playerSpawners.end());
    respawnType = params->respawnType;
    respawnTime = params->respawnTime;
    spawnByFurtherSpawner = params->spawnByFurtherSpawner;
    ConfigureSpawnMethod(respawnType, respawnTime, spawnByFurtherSpawner);
    // Start branches on this: an arena level skips the last session and goes by startFromSector,
    // or by the scene parameters when that is 0.
    loadAtStart = !params->levelIsArena;
}

void LevelControl::AssignPlayer() {
    objPools = GetComponent<ObjectPools>();
    joystick = GetComponentInChildren<OrvikGamepad>();
    gameGui = GetComponent<InGameGUI>();
    GameObject* holder = GameObject::Find(kGuiHolderPath);
    guiHolder = holder ? holder->transform() : nullptr;
    // A missing holder is only warned about, since the player can still be registered without it.
    KV_WARN_IF(!guiHolder, "no {} in the level", kGuiHolderPath);

    player = GameObject::Find(kPlayerObject);
    // The interface references above are already filled at this point; those taken from the player
    // are not.
    KV_FAIL_IF(!player, , "no {} in the level: the registry stays without the player", kPlayerObject);
    playerStateMachine = player->GetComponent<PlayerStateMachine>();
    playerWeapon = player->GetComponent<WeaponController>();
    playerDamage = player->GetComponent<PlayerDamageReciever>();
    motionInput = player->GetComponent<MotorMotionInput>();
    KV_FAIL_IF(!playerWeapon, , "the {} has no WeaponController: no slots and no caps", kPlayerObject);
    // Runs before the caps are written, so the scene's limits stand whatever this start-up sets.
    playerWeapon->ForceStart();
    if (params) {
        playerWeapon->maximumBullets.autoBullets = static_cast<float>(params->maxBullets);
        playerWeapon->maximumBullets.pistolBullets = static_cast<float>(params->maxMm42);
        playerWeapon->maximumBullets.shotgunBullets = static_cast<float>(params->maxShells);
        playerWeapon->maxGrenades = params->maxGrenades;
    }
}

// Three sources are tried in order: the last session, a chosen sector, the scene parameters.
// Sector 0 means that none was chosen, so it can't be requested through startFromSector. Whichever
// source is used, it is loaded before the current sector is revealed and its variables assigned.
void LevelControl::Start() {
    if (loadAtStart) LoadLastSession();
    else if (startFromSector != 0) StartFromSector(startFromSector);
    else LoadFromSceneParams();
    RevealCurrentSector();
    AssignCurrentSectorVariables();
    GenerateEnemies();
    // A false value therefore serves one Start only.
    loadAtStart = true;
}

void LevelControl::Update() {
    // The respawn step comes before the keys, so a save made in this frame is taken after it.
    spawnMethod();
    // Developer keys, in every build: write the save, then read it back.
    if (engine::Input::GetKeyDown(kSaveKey)) SaveLevelData();
    if (engine::Input::GetKeyDown(kLoadKey)) LoadLastSession();
}

// Switches the policy and stores its settings together. For an unknown type the previous state
// goes on running, while the type, time and spawner choice are still stored.
void LevelControl::ConfigureSpawnMethod(spawnTypes type, float inSpawnTime, bool enableFurtherSpawner) {
    respawnType = type;
    switch (type) {
        case spawnTypes::random: spawnMethod.Set(this, &LevelControl::SpawnByRandom); break;
        case spawnTypes::burst:
            // A short time is reported but not raised: burst mode starts with the value it was
            // given.
            if (inSpawnTime < kBurstMinimumTime)
                Log::Warning("seem like respawn time too short for burst mode. Please, check sector-portal settings");
            spawnMethod.Set(this, &LevelControl::BurstSpawn);
            break;
        case spawnTypes::manual: spawnMethod.Set(this, &LevelControl::ManualSpawn); break;
        default:
            Log::Warning(
                fmt::format("respawn policy {} is unknown: {} stays", static_cast<int>(type), SpawnMethodName()));
            break;
    }
    spawnByFurtherSpawner = enableFurtherSpawner;
    respawnTime = inSpawnTime;
}

std::string LevelControl::SpawnMethodName() const { return spawnMethod.stateName(); }

void LevelControl::SetStartingSector(int number) {
    loadAtStart = false;
    startFromSector = number;
    KV_FAIL_IF(!gameGui, , "no InGameGUI to restart the level");
    gameGui->RestartLevel();
}

void LevelControl::AutoloadSwitch(bool val) {
    loadAtStart = val;
    engine::Prefs::SetInt(kAutoloadKey, val ? 1 : 0);
}

// Only a number is kept, so the line records neither which enemy waits nor in what order.
void LevelControl::SetToRespawnLine() { ++enemiesWaitingForRespawn; }

// Steps through 0 to limit - 1 and wraps: with a limit of 3, id 1 gives 2 and id 2 gives 0. The
// test is for equality, so the id must already be in range; 3 would give 4. An empty list has to
// be ruled out beforehand, as id 0 with limit 0 gives 1.
int LevelControl::ChangeToNextId(int id, int limit) { return id + 1 == limit ? 0 : id + 1; }

}  // namespace korvane
