// Navigation costs on a 100 x 100 m level of 300 boxes, the size of a real
// level: building it and loading its scene (on one thread, in parallel, from
// the kept mesh), path queries, one navigation step of 50 walking agents (also
// with their remaining distance read every frame, as a patrol does), and the
// re-cut when a carving obstacle (a crate) goes away.
#include <filesystem>
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/navigation_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace {

using namespace engine;

void AddBox(const Vector3& center, const Vector3& size) {
    GameObject* go = CurrentScene().CreateGameObject("Box");
    go->transform()->SetPosition(center);
    go->AddComponent<NavMeshSource>()->size = size;
}

// A 100 x 100 m floor with `boxes` crates and wall pieces, the same every run:
// `add(center, size)` for each, after a reset.
template <class F>
void LevelBoxes(int boxes, F&& add) {
    Engine::Get().Reset();
    Log::SetMinLevel(LogLevel::Error);
    Random::Seed(2024);
    add(Vector3(0, -0.5f, 0), Vector3(100, 1, 100));
    for (int i = 0; i < boxes; ++i) {
        const Vector3 size(Random::Range(0.5f, 4.0f), Random::Range(0.3f, 3.0f), Random::Range(0.5f, 4.0f));
        // Braces: the draws are made left to right, as the level always had them.
        add(Vector3{Random::Range(-46.0f, 46.0f), size.y * 0.5f, Random::Range(-46.0f, 46.0f)}, size);
    }
}

void MakeLevel(int boxes) { LevelBoxes(boxes, AddBox); }

Vector3 RandomPointOnMesh() {
    NavMeshHit hit;
    for (;;) {
        const Vector3 p(Random::Range(-49.0f, 49.0f), 0, Random::Range(-49.0f, 49.0f));
        if (NavMesh::SamplePosition(p, hit, 1.0f, NavMesh::AllAreas)) return hit.position;
    }
}

// A level's navigation build, the bulk of its load: on `threads` threads (0:
// one per hardware thread), and (-1) loaded from the mesh kept from the last
// build of the same level. 300 boxes, one run on a 15-thread machine shared
// with other builds (load 35): 1 thread 94 ms, 4 threads 44 ms, 15 threads
// 51 ms (it got 2.2 cores), kept 0.6 ms.
void BM_BuildLevel(benchmark::State& state) {
    MakeLevel(static_cast<int>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    const bool kept = threads < 0;
    NavigationSystem::SetBuildThreads(kept ? 0 : threads);
    NavigationSystem::ForgetKeptMeshes();
    NavigationSystem::Get().Rebuild();
    for (auto _ : state) {
        if (!kept) NavigationSystem::ForgetKeptMeshes();
        NavigationSystem::Get().Rebuild();
    }
    state.counters["polygons"] = NavigationSystem::Get().polyCount();
    state.counters["builds"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    NavigationSystem::SetBuildThreads(0);
}
BENCHMARK(BM_BuildLevel)
    ->ArgNames({"boxes", "threads"})
    ->Args({50, 1})
    ->Args({300, 1})
    ->Args({300, 4})
    ->Args({300, 0})
    ->Args({300, -1})
    ->UseRealTime()  // the workers' time counts too
    ->Unit(benchmark::kMillisecond);

constexpr int kLevelBoxes = 300;

// The whole load of the 300-box level from its scene file (reading, objects,
// navigation), with the mesh built on `threads` threads (0: one per hardware
// thread) or (-1) loaded from the kept mesh. One run beside the build above
// (load 45 on 15 threads): 103 ms, 65 ms, 2.2 ms.
void BM_LoadLevelScene(benchmark::State& state) {
    nlohmann::json objects = nlohmann::json::array();
    LevelBoxes(kLevelBoxes, [&](const Vector3& c, const Vector3& size) {
        const nlohmann::json source = {{"type", "NavMeshSource"}, {"fields", {{"size", {size.x, size.y, size.z}}}}};
        objects.push_back({{"name", "Box"}, {"position", {c.x, c.y, c.z}}, {"components", {source}}});
    });
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kv_nav_bench_level.scene.json";
    std::ofstream(file) << nlohmann::json{{"objects", objects}}.dump();
    const int threads = static_cast<int>(state.range(0));
    const bool kept = threads < 0;
    NavigationSystem::SetBuildThreads(kept ? 0 : threads);
    NavigationSystem::ForgetKeptMeshes();
    SceneManager::LoadSceneFile(file);
    for (auto _ : state) {
        if (!kept) NavigationSystem::ForgetKeptMeshes();
        SceneManager::LoadSceneFile(file);
    }
    state.counters["polygons"] = NavigationSystem::Get().polyCount();
    NavigationSystem::SetBuildThreads(0);
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadLevelScene)->ArgName("threads")->Arg(1)->Arg(0)->Arg(-1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PathQueries(benchmark::State& state) {
    constexpr int kQueries = 1000;
    MakeLevel(kLevelBoxes);
    NavigationSystem::Get().Rebuild();
    std::vector<Vector3> points;
    for (int i = 0; i < 2 * kQueries; ++i) points.push_back(RandomPointOnMesh());
    NavMeshPath path;
    std::size_t corners = 0;
    for (auto _ : state) {
        for (int i = 0; i < kQueries; ++i) {
            NavMesh::CalculatePath(points[2 * i], points[2 * i + 1], NavMesh::AllAreas, path);
            corners += path.corners.size();
        }
        benchmark::DoNotOptimize(corners);
    }
    state.counters["queries"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kQueries, benchmark::Counter::kIsRate);
    state.counters["corners/path"] =
        static_cast<double>(corners) / (static_cast<double>(state.iterations()) * kQueries);
}
BENCHMARK(BM_PathQueries)->Unit(benchmark::kMillisecond);

void BM_SamplePosition(benchmark::State& state) {
    MakeLevel(kLevelBoxes);
    NavigationSystem::Get().Rebuild();
    std::vector<Vector3> points;
    for (int i = 0; i < 1000; ++i) points.emplace_back(Random::Range(-49.0f, 49.0f), 1, Random::Range(-49.0f, 49.0f));
    NavMeshHit hit;
    for (auto _ : state)
        for (const Vector3& p : points) benchmark::DoNotOptimize(NavMesh::SamplePosition(p, hit, 5.0f, 1));
    state.counters["queries"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

// One navigation step of 50 agents walking across the level; an agent that
// arrives is sent off again inside the timing, as a game would. With the
// argument 1 every agent's remaining distance is read each frame as well.
// Per agent, one run: 2.12 us reading it when the distance was rebuilt from
// the whole path at every read and the step looked its corners up each
// frame (1.31 us without reading), 0.69 us now (0.51 us without).
void BM_AgentsStep(benchmark::State& state) {
    constexpr int kAgents = 50;
    const bool readRemaining = state.range(0) != 0;
    MakeLevel(kLevelBoxes);
    NavigationSystem::Get().Rebuild();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* go = CurrentScene().CreateGameObject("Agent");
        go->transform()->SetPosition(RandomPointOnMesh());
        NavMeshAgent* a = go->AddComponent<NavMeshAgent>();
        a->speed = 3.0f + 0.05f * static_cast<float>(i);
        a->SetDestination(RandomPointOnMesh());
        agents.push_back(a);
    }
    std::vector<Vector3> targets;
    for (int i = 0; i < 256; ++i) targets.push_back(RandomPointOnMesh());
    std::size_t next = 0, replans = 0;
    float remaining = 0.0f;
    for (auto _ : state) {
        NavigationSystem::Get().OnUpdate(1.0f / 60.0f);
        for (NavMeshAgent* a : agents) {
            if (readRemaining) remaining += a->remainingDistance();
            if (a->velocity() == Vector3(0.0f)) {
                a->SetDestination(targets[next++ % targets.size()]);
                ++replans;
            }
        }
    }
    benchmark::DoNotOptimize(remaining);
    state.counters["agent steps"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kAgents, benchmark::Counter::kIsRate);
    state.counters["time/agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * kAgents,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["replans/frame"] = static_cast<double>(replans) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AgentsStep)->ArgName("readRemaining")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A crate's obstacle switched off and on again: two re-cuts of the tiles under it.
void BM_ObstacleToggle(benchmark::State& state) {
    MakeLevel(kLevelBoxes);
    NavigationSystem::Get().Rebuild();
    GameObject* go = CurrentScene().CreateGameObject("Crate");
    go->transform()->SetPosition({3, 0.5f, 3});
    auto* crate = go->AddComponent<NavMeshObstacle>();
    NavigationSystem::Get().OnUpdate(0.0f);
    for (auto _ : state) {
        crate->SetEnabled(false);
        NavigationSystem::Get().OnUpdate(0.0f);
        crate->SetEnabled(true);
        NavigationSystem::Get().OnUpdate(0.0f);
    }
    state.counters["re-cuts"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ObstacleToggle)->Unit(benchmark::kMillisecond);

}  // namespace
