#pragma once
// The level's own parameters on "_SceneParameters": code name, arena flag,
// sector modules, player start points, the first respawn policy, the start
// kit, the ammunition caps, patrol points and music. Its creation step does
// the level's bookkeeping in the store and, in an arena, loads the player's
// arena level; it runs before the level controller's (execution order), which
// copies these caps into the player's stock.
#include <string>
#include <vector>

#include "core/enemy_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace korvane {

class SceneParams : public engine::Component {
    KV_COMPONENT(SceneParams, engine::Component)
public:
    static constexpr const char* kDryStartKey = "DryStart";
    static constexpr const char* kSaveKeySuffix = "SavedData";
    static constexpr const char* kGlobalVolumeKey = "GlobalVolume";

    bool levelIsArena = false;
    std::string arenaSectorMatrix;  // text resource of the arena's sector matrix
    std::string sceneName;          // save key prefix, load list suffix
    std::string arenaName;
    std::vector<int> arenaOpenableSectors;
    std::vector<engine::Ref<engine::GameObject>> sectorModules;  // index = sector number
    std::vector<engine::Ref<engine::Transform>> playerSpawners;  // sector n >= 1 uses n-1
    spawnTypes respawnType = spawnTypes::random;
    float respawnTime = 10;
    bool spawnByFurtherSpawner = true;
    int givePrimaryWeapon = 0;
    int giveSecondaryWeapon = 0;
    int startshells = 0;
    int startmm42 = 0;
    int startbullets = 0;
    int startArrows = 0;
    int startSubGrenades = 0;
    int maxMm42 = 40;
    int maxShells = 20;
    int maxBullets = 50;
    int maxGrenades = 2;
    engine::Ref<engine::Transform> levelPatrolPoints;  // one group per sector, named "0", "1", ...
    engine::AudioClip* levelMusic = nullptr;
    engine::AudioClip* actionMusic = nullptr;

    static bool arenaStatus;  // levelIsArena of the current scene

    void Awake() override;
    void Start() override;
    virtual void LoadArenaExp();

    static void ResetStatics();
};

}  // namespace korvane
