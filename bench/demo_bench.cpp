// The demo level's frame cost: its first sector with the enemies it has, with
// ten times as many, and with 30, where the counter is the game seconds the
// headless program plays per real second. Compare `per_enemy` of the first
// two: at ten times the enemies it should stay within 1.3 times the demo's.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/resources/resource_path.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// The demo scene with every first-sector spawner copied `factor` times, the
// copies a step apart (stacked enemies would measure their colliders' pile-up);
// returns the enemies standing once it runs.
size_t LoadDemo(int factor) {
    Log::SetSink([](const LogEntry&) {});
    Engine::Get().Reset();
    const std::filesystem::path root(KV_SOURCE_DIR);
    ResourceRoot::Set(root / "Resources");
    SceneManager::SetScenesFolder(root / "scenes");
    std::ifstream in(root / "scenes/Demo.scene.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& object : scene["objects"]) {
        if (object.value("name", "") != "Sector0") continue;
        for (auto& group : object["children"]) {
            if (group.value("name", "") != "Spawners") continue;
            nlohmann::json copies = nlohmann::json::array();
            for (const auto& spawner : group["children"])
                for (int i = 0; i < factor; ++i) {
                    nlohmann::json copy = spawner;
                    copy["name"] = spawner.value("name", "") + std::to_string(i);
                    copy["position"][0] = spawner["position"][0].get<float>() + static_cast<float>(i % 5) * 2 - 4;
                    copy["position"][2] = spawner["position"][2].get<float>() - static_cast<float>(i / 5) * 2;
                    copies.push_back(copy);
                }
            group["children"] = copies;
        }
    }
    const auto file = std::filesystem::temp_directory_path() / "demo_bench.scene.json";
    std::ofstream(file) << scene.dump();
    SceneManager::LoadSceneFile(file, 1);
    Engine::Get().RunFrames(60, kFrame);
    auto* level = GameObject::Find("_global")->GetComponent<korvane::LevelControl>();
    return level ? level->enemiesOnSector.size() : 0;
}

void Frames(benchmark::State& state, int factor) {
    const size_t enemies = LoadDemo(factor);
    for (auto _ : state) Engine::Get().Step(kFrame);
    state.counters["enemies"] = static_cast<double>(enemies);
    state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations() * enemies),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Get().Reset();
}

void BM_DemoFrame(benchmark::State& state) { Frames(state, 1); }
void BM_DemoFrameTenTimesTheEnemies(benchmark::State& state) { Frames(state, 10); }

void BM_DemoSectorWith30Enemies(benchmark::State& state) {
    const size_t enemies = LoadDemo(30);  // the yard has one spawner
    for (auto _ : state) Engine::Get().Step(kFrame);
    state.counters["enemies"] = static_cast<double>(enemies);
    state.counters["game_s_per_real_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
    Engine::Get().Reset();
}

BENCHMARK(BM_DemoFrame);
BENCHMARK(BM_DemoFrameTenTimesTheEnemies);
BENCHMARK(BM_DemoSectorWith30Enemies);

}  // namespace
