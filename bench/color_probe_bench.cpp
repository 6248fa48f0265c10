// The screen tint's look-up, which the camera's receiver makes every frame:
// a walk over the level's whole probe table and the sorted insertion of the
// nearest few (allocations are counted).
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "levels/color_probe_controller.h"

namespace {

using korvane::ColorProbeController;
using korvane::ColorProbeData;

void BM_TintAtAPoint(benchmark::State& state) {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    engine::Engine::Get().Reset();
    const int probes = static_cast<int>(state.range(0));
    auto table = std::make_shared<std::vector<ColorProbeData>>();
    // A grid of probes 2 m apart; the point walks through it.
    for (int i = 0; i < probes; ++i)
        table->emplace_back(engine::Color(i % 3 == 0, i % 3 == 1, i % 3 == 2, 1), 1.0f,
                            engine::Vector3(2.0f * (i % 32), 1, 2.0f * (i / 32)), true);
    ColorProbeController::Init(table);
    ColorProbeController::SetMaxColorProbe(static_cast<int>(state.range(1)));
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    float x = 0;
    long before = kvbench::g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorProbeController::GetColor({x, 1, 3}, 10, grey, grey));
        x = x > 60 ? 0 : x + 0.1f;
    }
    state.counters["allocs/look-up"] =
        benchmark::Counter(double(kvbench::g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TintAtAPoint)->Args({16, 2})->Args({256, 2})->Args({1024, 2})->Args({1024, 8});

}  // namespace
