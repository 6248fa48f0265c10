// The soldiers' perception in a sector-sized scene: 30 soldiers among 200
// walls over 60 x 60 m, with the player and a few allies about. Each
// iteration is one frame of every soldier's sight search, or of every
// soldier choosing a retreat among 12 patrol points.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "enemies/ai_helper.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

constexpr int kSoldiers = 30;
constexpr int kSightMask = 8448;

struct Sector {
    std::vector<Transform*> soldiers;
    Transform* player = nullptr;
    GameObject* patrolGroup = nullptr;
};

// Makes a standing body with its feet at the given point: the capsule is 1.8 m high and centred
// 0.9 m up, so it reaches from 0 to 1.8 m above it.
GameObject* Body(Scene& scene, const char* name, const Vector3& at, float yaw, const char* tag, int layer) {
    GameObject* go = scene.CreateGameObject(name);
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform()->SetPositionAndRotation(at, Euler(0, yaw, 0));
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.3f);
    return go;
}

// Resets the engine and builds the scene from a fixed seed, so both benchmarks in one program
// measure the same layout. The random draws form one sequence: an extra draw or a changed count
// moves whatever is placed after it.
Sector BuildSector() {
    Engine::Get().Reset();
    Scene& scene = CurrentScene();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->SetLayer(9);
    // The floor box is 1 m thick, so a centre at -0.5 puts its top at height 0, where the bodies
    // stand.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({70, 1, 70});
    for (int i = 0; i < 200; ++i) {
        GameObject* wall = scene.CreateGameObject("Wall");
        wall->SetLayer(9);
        wall->transform()->SetPosition({u(rng) * 30, 1.5f, u(rng) * 30});
        wall->transform()->SetEulerAngles({0, u(rng) * 180, 0});
        // Walls are 2 to 4 m long; at 3 m high and centred at 1.5 they rest on the floor.
        wall->AddComponent<BoxCollider>()->SetSize({3.0f + u(rng), 3, 0.3f});
    }
    Sector s;
    s.player = Body(scene, "Player", {0, 0, 0}, 0, "Player", 8)->transform();
    for (int i = 0; i < 6; ++i) Body(scene, "Ally", {u(rng) * 25, 0, u(rng) * 25}, u(rng) * 180, "Swat", 13);
    for (int i = 0; i < kSoldiers; ++i)
        s.soldiers.push_back(
            Body(scene, "Soldier", {u(rng) * 25, 0, u(rng) * 25}, u(rng) * 180, "Gangster", 13)->transform());
    s.patrolGroup = scene.CreateGameObject("Patrol");
    // The points are children of the patrol object, which is what the retreat search is given in
    // place of a list.
    for (int i = 0; i < 12; ++i)
        scene.CreateGameObject("Point", s.patrolGroup->transform())
            ->transform()
            ->SetPosition({u(rng) * 28, 0, u(rng) * 28});
    // Doing it here keeps that cost out of the timed loops; the ray's result is not needed.
    Physics::Raycast({0, 50, 0}, {0, -1, 0});  // the first query builds the world
    return s;
}

void BM_FoundEnemy30Soldiers(benchmark::State& state) {
    const Sector s = BuildSector();
    for (auto _ : state) {
        int seen = 0;
        for (Transform* soldier : s.soldiers)
            seen += korvane::AIHelper::FoundEnemy(soldier, 20, 90, kSightMask, "Swat");
        // The summed result is handed over so that the optimiser cannot drop the searches as
        // unused work.
        benchmark::DoNotOptimize(seen);
    }
    // Items are single searches, not frames: 10 iterations count as 300 items, so the reported
    // rate is per soldier.
    state.SetItemsProcessed(state.iterations() * kSoldiers);
}
BENCHMARK(BM_FoundEnemy30Soldiers);

void BM_FindSafePlace30Soldiers(benchmark::State& state) {
    const Sector s = BuildSector();
    for (auto _ : state) {
        Vector3 sum(0.0f);
        // Adding up the chosen places uses each result at little cost beside the search itself.
        for (Transform* soldier : s.soldiers) sum += korvane::AIHelper::FindSafePlace(soldier, s.player, s.patrolGroup);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSoldiers);
}
BENCHMARK(BM_FindSafePlace30Soldiers);

}  // namespace
