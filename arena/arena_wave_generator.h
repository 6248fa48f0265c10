#pragma once
// The arena's timed survival mode: a countdown, a wave of enemies at the
// spawn points topped up from "Settings/ArenaWaves/Wave<N>", a pause in which
// the store terminal (the child "Terminal") can be used, and so on for ten
// waves, then the arena-end screen. It keeps its own wave flag and never
// touches the sector waves' wave number or flag.
#include <optional>
#include <string>
#include <vector>

#include "core/level_control.h"
#include "core/timer.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/transform.h"

namespace korvane {

class MainDamageReciever;

class ArenaWaveGenerator : public engine::Component {
    KV_COMPONENT(ArenaWaveGenerator, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<ArenaWaveGenerator>;

    ArenaWaveGenerator();

    float startTime = 20;  // s of the countdown under way
    Timer arenaTimer;
    Timer lastSpawnTimer;
    static constexpr float midWaveTime = 40;
    int startFromWave = 0;
    static int nextWave;
    static constexpr float spawnTime = 3;
    static constexpr int waveCount = 10;
    std::vector<std::optional<std::string>> waveLists;
    std::vector<engine::Ref<engine::Transform>> spawners;
    VoidFunction currentAction;
    static int enemiesOnWave;
    engine::Ref<LevelControl> levelControl;
    engine::Ref<MainDamageReciever> damRec;
    std::vector<std::string> spawnList;
    int randomSpawner = 0;
    int nextSpawnId = 0;
    int lastSpawnerId = 0;
    static bool waveInProcess;
    engine::Ref<engine::Transform> terminal;

    void Start() override;
    virtual void InitWaveGen();
    virtual void LoadWaveList();
    virtual void LoadNextWaveSpawnList();
    void Update() override;
    virtual void CountdownToStart();
    virtual void StartNextWave();
    virtual void FirstGeneration();
    virtual void UpdateWave();
    virtual void CheckIfNeedRespawn();
    virtual void PlaceNewEnemyFromList();
    virtual engine::Transform* GenerateNewEnemy(const std::string& type);
    virtual void NextSpawnerId();
    virtual void WaitForNextWave();
    virtual void InitiateEndSequence();
    virtual void Wait() {}

    static void UpdateEnemyCount();
    static void EnemyKilled();
    static void OpenTerminal();

    static void ResetStatics();

private:
    int Lines() const { return static_cast<int>(spawnList.size()); }
    void SendToTerminal(const engine::Message<>& message);
};

}  // namespace korvane
