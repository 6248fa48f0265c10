// The object pools in play: a weapon drop moves a pooled pickup and should not
// allocate (allocations are counted), and the enemy template look-up walks
// the level's whole load list.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "allocation_count.h"
#include "core/core_messages.h"
#include "core/object_pools.h"
#include "core/scene_params.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"

namespace {

using namespace engine;
using korvane::ObjectPools;

// A minimal pickup whose handler only counts, so it adds next to nothing to the measured drop.
// MakeLevel's JSON names this class as a string, so rename both together.
class BenchPickup : public Component {
    KV_COMPONENT(BenchPickup, Component)
public:
    int renewed = 0;
    void Renew() { ++renewed; }
};
KV_REGISTER(BenchPickup) { t.Method(korvane::kRenew, &BenchPickup::Renew); }

ObjectPools* MakeLevel() {
    Log::SetSink([](const engine::LogEntry&) {});
    Engine::Get().Reset();
    // The inner double braces make one component object, the outer pair the list that holds it.
    const nlohmann::json pickup = {{"name", "Pickup"}, {"components", {{{"type", "BenchPickup"}}}}};
    for (const char* name : {"Prefabs/Weapons/USP Tactical", "Prefabs/Weapons/Colt MK5",
                             "Prefabs/Weapons/GrenadeMockup", "Meshes/Misc/PistolHoleDecal"})
        Resources::Add<Template>(name, Template::FromJson(pickup));
    Scene& scene = CurrentScene();
    scene.CreateGameObject("_SceneParameters")->AddComponent<korvane::SceneParams>()->sceneName = "Bench";
    // Added last, so the templates and scene parameters are already there for whatever it looks
    // up.
    return scene.CreateGameObject("_global")->AddComponent<ObjectPools>();
}

void BM_DropWeapon(benchmark::State& state) {
    ObjectPools* pools = MakeLevel();
    float x = 0;
    // Read after MakeLevel, so that the allocations of the setup are not counted.
    long before = kvbench::g_allocations.load();
    for (auto _ : state) {
        pools->DropWeapon(ObjectPools::kDropPistol, {x, 0, 0});
        x += 1;
    }
    // Divides the total by the iterations: 2000 allocations over 1000 drops would show as 2.
    state.counters["allocs/drop"] =
        benchmark::Counter(double(kvbench::g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DropWeapon);

void BM_GetEnemyByType(benchmark::State& state) {
    MakeLevel();
    const int lines = static_cast<int>(state.range(0));
    auto enemy = Template::FromJson({{"name", "Enemy"}});
    // Both lists are static and outlive a run; without clearing, the 40-line run would add to the
    // 10 lines before it.
    ObjectPools::enemyPathList.clear();
    ObjectPools::enemies.clear();
    for (int i = 0; i < lines; ++i) {
        ObjectPools::enemyPathList.push_back("Thug/Kind" + std::to_string(i));
        // The same index links a path to its template. The pointer is borrowed, so enemy must
        // outlive the look-ups.
        ObjectPools::enemies.push_back(enemy.get());
    }
    // The last entry, Thug/Kind39 for 40 lines, built outside the loop to keep the string's cost
    // out of the timing.
    const std::string key = "Thug/Kind" + std::to_string(lines - 1);
    for (auto _ : state) benchmark::DoNotOptimize(ObjectPools::GetEnemyByType(key));
}
BENCHMARK(BM_GetEnemyByType)->Arg(10)->Arg(40);

}  // namespace
