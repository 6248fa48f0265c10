/*
 * Prepares the level's settings before the components that read them. Awake publishes whether this
 * is an arena, loads the arena data or records campaign progress, handles a requested fresh start
 * and sets the global volume. Start then puts the level clip on the source owned by MusicPlayer.
 * The results reach other code through the static arenaStatus, the ammunition caps on this object
 * and the stored preferences.
 */
#include "core/scene_params.h"

#include <fmt/format.h>

#include "arena/arena_status.h"
#include "arena/exp.h"
#include "core/music_player.h"
#include "core/statics_reset.h"
#include "engine/audio/audio_listener.h"
#include "engine/base/log.h"
#include "engine/resources/text_resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"

namespace korvane {

using engine::Log;
using engine::Prefs;

namespace {
const StaticsReset kStatics{&SceneParams::ResetStatics, StaticsLife::Scene};
}  // namespace

bool SceneParams::arenaStatus = false;

// Before the level controller (-50), which copies the caps set here.
KV_REGISTER(SceneParams) {
    // The four max values registered here hold for normal levels; in an arena LoadArenaExp
    // overwrites them.
    t.Field("levelIsArena", &SceneParams::levelIsArena)
        .Field("arenaSectorMatrix", &SceneParams::arenaSectorMatrix)
        .Field("sceneName", &SceneParams::sceneName)
        .Field("arenaName", &SceneParams::arenaName)
        .Field("arenaOpenableSectors", &SceneParams::arenaOpenableSectors)
        .Field("sectorModules", &SceneParams::sectorModules)
        .Field("playerSpawners", &SceneParams::playerSpawners)
        .Field("respawnType", &SceneParams::respawnType)
        .Field("respawnTime", &SceneParams::respawnTime)
        .Field("spawnByFurtherSpawner", &SceneParams::spawnByFurtherSpawner)
        .Field("givePrimaryWeapon", &SceneParams::givePrimaryWeapon)
        .Field("giveSecondaryWeapon", &SceneParams::giveSecondaryWeapon)
        .Field("startshells", &SceneParams::startshells)
        .Field("startmm42", &SceneParams::startmm42)
        .Field("startbullets", &SceneParams::startbullets)
        .Field("startArrows", &SceneParams::startArrows)
        .Field("startSubGrenades", &SceneParams::startSubGrenades)
        .Field("maxMm42", &SceneParams::maxMm42)
        .Field("maxShells", &SceneParams::maxShells)
        .Field("maxBullets", &SceneParams::maxBullets)
        .Field("maxGrenades", &SceneParams::maxGrenades)
        .Field("levelPatrolPoints", &SceneParams::levelPatrolPoints)
        .Field("levelMusic", &SceneParams::levelMusic)
        .Field("actionMusic", &SceneParams::actionMusic)
        .ExecutionOrder(-200);
}

void SceneParams::ResetStatics() { arenaStatus = false; }

void SceneParams::Awake() {
    // Comes before arenaStatus is written, as this call opens the filling of the scene's statics.
    StaticsReset::SceneFilling();
    arenaStatus = levelIsArena;
    if (levelIsArena) {
        LoadArenaExp();
        // An empty name counts as no matrix, and nothing is loaded for it.
        ArenaStatus::arenaMatrix = arenaSectorMatrix.empty() ? std::nullopt : engine::LoadText(arenaSectorMatrix);
        KV_WARN_IF(!ArenaStatus::arenaMatrix, "no arena sector matrix {}", arenaSectorMatrix);
        // Runs after arenaMatrix has been assigned, whether or not a text was found.
        ArenaStatus::SplitArenaMatrix();
    }
    // A request for a fresh start works once: the scene's save is deleted and then the request
    // itself, so the next load keeps its save.
    if (Prefs::HasKey(kDryStartKey) && Prefs::GetInt(kDryStartKey, 0) == 1) {
        Prefs::DeleteKey(sceneName + kSaveKeySuffix);
        Prefs::DeleteKey(kDryStartKey);
    }
    // These checks only log; the rest of Awake still runs.
    if (sceneName.empty()) Log::Error("Scene name doesn't exist. Scene can't be played");
    // The empty test comes first, so element 0 is read only when there is one.
    if (sectorModules.empty() || !sectorModules[0])
        Log::Error("Scene sectors doesn't setup well. Scene can't be played");
    if (!levelIsArena) {
        // Build index 3 sets "Level3IsOpened" to 1 and "LastPlayedLevel" to 3. Arenas leave both
        // keys alone.
        const int n = engine::SceneManager::GetActiveSceneBuildIndex();
        Prefs::SetInt(fmt::format("Level{}IsOpened", n), 1);
        Prefs::SetInt("LastPlayedLevel", n);
    }
    engine::AudioListener::SetVolume(Prefs::GetFloat(kGlobalVolumeKey, 1.0f));
}

void SceneParams::LoadArenaExp() {
    // Zeroed before LoadExpData, and the caps are copied only after it.
    Exp::cache = 0;
    Exp::LoadExpData();
    maxMm42 = Exp::maxPR;
    maxShells = Exp::maxSS;
    maxBullets = Exp::maxBL;
    maxGrenades = Exp::maxGN;
}

void SceneParams::Start() {
    // Without a level clip nothing is touched, even if an action clip is set.
    if (!levelMusic) return;
    if (actionMusic) MusicPlayer::LoadMusic(levelMusic, actionMusic);
    // MusicPlayer fills this source in its own Awake, so at order -200 it could still be empty
    // during the Awake above.
    engine::AudioSource* source = MusicPlayer::aud.get();
    KV_FAIL_IF(!source, , "no music player source for the level music");
    source->clip = levelMusic;
    source->Play();
}

}  // namespace korvane
