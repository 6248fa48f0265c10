// Typed messages against direct virtual calls (one and five receivers, names
// in rotation), a delayed call's schedule and fire apart from the frame around
// it, delayed calls in the steady state (allocations are counted),
// instantiating a 20-object template and a deep chain of objects.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "allocation_count.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"

namespace {

using namespace engine;

const Message<> kPing{"Ping"};
// Several names in rotation, as a frame of game code sends, not one hot name.
const Message<float> kRotation[] = {Message<float>("Hit"),   Message<float>("Heal"), Message<float>("Push"),
                                    Message<float>("Shake"), Message<float>("Slow"), Message<float>("Burn")};
constexpr int kRotationSize = static_cast<int>(sizeof(kRotation) / sizeof(kRotation[0]));

class Pinged : public Component {
    KV_COMPONENT(Pinged, Component)
public:
    int count = 0;
    // Out of line, as a handler in another file would be: the compiler must not
    // fold the direct call into the loop, or it measures nothing.
    [[gnu::noinline]] virtual void Ping() { ++count; }
    [[gnu::noinline]] virtual void Take(float amount) { count += static_cast<int>(amount); }
};

class LoudPinged : public Pinged {
    KV_COMPONENT(LoudPinged, Pinged)
public:
    [[gnu::noinline]] void Ping() override { count += 2; }
};

class Bystander : public Component {
    KV_COMPONENT(Bystander, Component)
public:
    int unused = 0;
};

KV_REGISTER(Pinged) {
    t.Method(kPing, &Pinged::Ping);
    for (const auto& m : kRotation) t.Method(m, &Pinged::Take);
}
KV_REGISTER(Bystander) { t.Field("unused", &Bystander::unused); }
KV_REGISTER(LoudPinged) {}

void Fresh() {
    Log::SetSink(nullptr);
    Engine::Get().Reset();
}

GameObject* FiveComponents() {
    GameObject* go = CurrentScene().CreateGameObject("Target");
    go->AddComponent<Bystander>();
    go->AddComponent<Bystander>();
    go->AddComponent<Pinged>();
    go->AddComponent<Bystander>();
    return go;  // with its transform: five components
}

void BM_DirectVirtualCall(benchmark::State& state) {
    Fresh();
    Pinged* p = FiveComponents()->GetComponent<Pinged>();
    for (auto _ : state) {
        Pinged* target = p;
        benchmark::DoNotOptimize(target);  // an unknown dynamic type: a real virtual call
        target->Ping();
    }
    benchmark::DoNotOptimize(p->count);
}
BENCHMARK(BM_DirectVirtualCall);

// Five calls through unknown dynamic types: the baseline for five receivers.
void BM_DirectVirtualCallFiveTimes(benchmark::State& state) {
    Fresh();
    GameObject* go = CurrentScene().CreateGameObject("Target");
    Pinged* p[5];
    for (auto*& c : p) c = go->AddComponent<Pinged>();
    for (auto _ : state) {
        for (Pinged* c : p) {
            Pinged* target = c;
            benchmark::DoNotOptimize(target);
            target->Take(1.0f);
        }
    }
    benchmark::DoNotOptimize(p[0]->count);
}
BENCHMARK(BM_DirectVirtualCallFiveTimes);

void BM_NamedMessageFiveComponents(benchmark::State& state) {
    Fresh();
    GameObject* go = FiveComponents();
    for (auto _ : state) go->SendMessage(kPing);
    benchmark::DoNotOptimize(go->GetComponent<Pinged>()->count);
}
BENCHMARK(BM_NamedMessageFiveComponents);

// A typed message with a value to `range(0)` receiving components (and a
// bystander), each send under the next name of the rotation.
void BM_TypedMessageRotatingNames(benchmark::State& state) {
    Fresh();
    GameObject* go = CurrentScene().CreateGameObject("Target");
    go->AddComponent<Bystander>();
    for (int i = 0; i < state.range(0); ++i) go->AddComponent<Pinged>();
    int next = 0;
    for (auto _ : state) {
        go->SendMessage(kRotation[next], 1.0f);
        next = next + 1 == kRotationSize ? 0 : next + 1;
    }
    benchmark::DoNotOptimize(go->GetComponent<Pinged>()->count);
}
BENCHMARK(BM_TypedMessageRotatingNames)->Arg(1)->Arg(5);

// One delayed call scheduled and fired, without the rest of its frame: each
// round times a frame with 64 calls and a frame without, and counts the
// difference per call.
void BM_DelayedCallScheduleAndFire(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kCalls = 64;
    Fresh();
    GameObject* go = FiveComponents();
    Pinged* p = go->GetComponent<Pinged>();
    Engine::Get().Step(1.0f / 60.0f);
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kCalls; ++i) p->Invoke(kPing, 0.0f);
        Engine::Get().Step(1.0f / 60.0f);
        auto t1 = Clock::now();
        Engine::Get().Step(1.0f / 60.0f);
        auto t2 = Clock::now();
        const double withCalls = std::chrono::duration<double>(t1 - t0).count();
        const double without = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::max(0.0, withCalls - without) / kCalls);
    }
    benchmark::DoNotOptimize(p->count);
}
BENCHMARK(BM_DelayedCallScheduleAndFire)->UseManualTime();

void BM_DelayedCallSteadyState(benchmark::State& state) {
    Fresh();
    Pinged* p = FiveComponents()->GetComponent<Pinged>();
    for (int i = 0; i < 64; ++i) {  // warm the queue
        p->Invoke(kPing, 0.0f);
        Engine::Get().Step(1.0f / 60.0f);
    }
    long before = kvbench::g_allocations.load();
    for (auto _ : state) {
        p->Invoke(kPing, 0.0f);
        Engine::Get().Step(1.0f / 60.0f);
    }
    state.counters["allocations_per_call"] = benchmark::Counter(
        static_cast<double>(kvbench::g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DelayedCallSteadyState);

void BM_InstantiateTwentyObjectTemplate(benchmark::State& state) {
    Fresh();
    nlohmann::json root = {{"name", "Root"}, {"components", {{{"type", "Pinged"}}}}};
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < 19; ++i)
        children.push_back({{"name", "Part" + std::to_string(i)},
                            {"position", {i, 0, 0}},
                            {"components", {{{"type", "Bystander"}, {"fields", {{"unused", i}}}}}}});
    root["children"] = children;
    auto tpl = Template::FromJson(root);
    int n = 0;
    for (auto _ : state) {
        GameObject* go = Instantiate(tpl.get(), {0, 0, 0}, kIdentity);
        Destroy(go);
        if (++n % 64 == 0) CurrentScene().FlushDestroyed();
    }
    CurrentScene().FlushDestroyed();
}
BENCHMARK(BM_InstantiateTwentyObjectTemplate);

// A chain of objects each the child of the one before, as deep as the data
// allows: the time per object should stay flat as the chain grows.
void BM_InstantiateDeepChain(benchmark::State& state) {
    Fresh();
    const auto depth = static_cast<int>(state.range(0));
    nlohmann::json chain = {{"name", "Leaf"}};
    for (int i = depth - 1; i > 0; --i) chain = {{"name", "Link" + std::to_string(i)}, {"children", {chain}}};
    auto tpl = Template::FromJson(chain);
    for (auto _ : state) {
        Destroy(Instantiate(tpl.get()));
        CurrentScene().FlushDestroyed();
    }
    state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(BM_InstantiateDeepChain)->Arg(64)->Arg(128)->Arg(256)->Arg(512);

}  // namespace
