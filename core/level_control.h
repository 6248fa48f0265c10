#pragma once
// The level's controller on "_global": it fills the registry of shared
// objects at creation, starts the level (checkpoint restore or start kit,
// first sector, first enemies) and runs the current respawn policy every
// frame. Its creation step runs after the scene parameters' and its start
// step after the weapon controller's (execution order).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_messages.h"
#include "core/enemy_types.h"
#include "core/level_utils.h"
#include "core/timer.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/game_object.h"

namespace engine {
class Camera;
class SkinnedMeshRenderer;
}  // namespace engine

namespace korvane {

class EnemySpawner;
class InGameGUI;
class MotorMotionInput;
class MusicPlayer;
class ObjectPools;
class OrvikGamepad;
class PlayerDamageReciever;
class PlayerStateMachine;
class SceneParams;
class WeaponController;

class LevelControl : public engine::Component {
    KV_COMPONENT(LevelControl, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<LevelControl>;

    static constexpr float kBurstMinimumTime = 30;

    int maxEnemiesInSector = 5;
    std::string currentLevelCodename = "Unknown";
    int currentSector = 0;
    engine::Ref<engine::Transform> currentSectorModule;
    TransformList spawners;
    TransformList specSpawners, thugSpawners, neutralSpawners;
    engine::Ref<EnemySpawner> spawnScript;
    TransformList enemiesOnSector;
    engine::Ref<MotorMotionInput> motionInput;
    engine::Ref<OrvikGamepad> joystick;
    Timer respawnTimer;
    TransformList spawnerOfType;
    engine::Ref<engine::Transform> lastSpawner;
    int lastSpawnerId = 0;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMesh;
    spawnTypes respawnType = spawnTypes::random;
    bool spawnByFurtherSpawner = true;
    float respawnTime = 10;
    VoidFunction spawnMethod;  // set to SpawnByRandom at creation
    TransformList playerSpawners;
    std::vector<engine::Ref<engine::GameObject>> sectorModules;
    engine::Ref<SceneParams> params;

    // The registry: refilled by each level's creation step.
    static engine::Ref<engine::GameObject> player;
    static engine::Ref<engine::Camera> playerCamera;
    static engine::Ref<PlayerStateMachine> playerStateMachine;
    static engine::Ref<WeaponController> playerWeapon;
    static engine::Ref<PlayerDamageReciever> playerDamage;
    static engine::Ref<ObjectPools> objPools;
    static engine::Ref<InGameGUI> gameGui;
    static engine::Ref<engine::Transform> guiHolder;
    static engine::Ref<MusicPlayer> musicPlayer;
    static engine::Ref<engine::GameObject> currentPatrolPoints;
    static int enemiesWaitingForRespawn;
    static engine::Ref<SceneParams> staticParams;
    // Kept for the whole run: a debug restart carries them into the reload.
    static int startFromSector;
    static bool loadAtStart;
    static bool allowPause;

    // Creation, start and frame.
    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void ConfigureSpawnMethod(spawnTypes type, float inSpawnTime, bool enableFurtherSpawner);
    virtual void SetStartingSector(int number);
    virtual void LoadSceneParameters();
    virtual void AssignPlayer();
    virtual void AutoloadSwitch(bool val);

    // The respawn policies, one of them in spawnMethod.
    virtual void SpawnByRandom();
    virtual void BurstSpawn();
    virtual void ManualSpawn();
    // The policy's name, for logs and tests.
    std::string SpawnMethodName() const;

    // Checkpoint save and start kit.
    virtual void StartFromSector(int sectorNumber);
    virtual void ForceLoad();
    virtual void LoadLastSession();
    virtual void LoadFromSceneParams();
    virtual void SaveLevelData();

    // Sectors.
    virtual void RevealCurrentSector();
    virtual void DestroyLastSector();
    virtual void DestroyAllEnemies();
    virtual void CleanEnemyArray();
    virtual void AssignCurrentSectorVariables();

    // Generation and revival.
    virtual void GenerateEnemies();
    virtual engine::Transform* GenerateEnemyAtRuntime(engine::Transform* mSpawner);
    virtual engine::Transform* GenerateEnemyAtRuntime(engine::Transform* mSpawner, const engine::Vector2& mult);
    virtual void FindEnemyToRespawn();
    virtual void ReviveAllDead();
    virtual bool IsVisibleByCamera(engine::Camera* cam, engine::GameObject* go);
    virtual engine::Transform* FindBestSpawnerOfType(std::string_view eTag);
    virtual void ManualPlaceEnemies(engine::Transform* spawner);
    virtual void ManualPlaceEnemies(const TransformList& spawners);
    virtual void GenerateEnemiesForArena(const TransformList& spawners, const engine::Vector2& mult);
    virtual int ChangeToNextId(int id, int limit);
    static void SetToRespawnLine();

    static void ResetSceneStatics();
    static void ResetRunStatics();

private:
    // Moves a waiting enemy to a revival point and revives it; false, with the
    // enemy left dead and waiting, when its side has no revival point.
    bool ReviveAtBestSpawner(engine::Transform* enemy);
    engine::Transform* Adopt(engine::Transform* enemy, const engine::Vector2* mult);
};

}  // namespace korvane
