// The sentry gun and the minigun boss at work. Each iteration is one whole
// 60 Hz frame.
// - Sentries: 10 sentries from their template over 60 x 60 m among 200 walls,
//   with the player and 30 soldier-sized bodies, some in sight and some not,
//   so that some sweep and some track and fire. "per_sentry" shares the frame
//   out over the sentries.
// - Minigun: the boss firing a ray every frame into a board in front of the
//   player, so every frame makes a spark that lives a second; "objects" shows
//   that the sparks stay bounded (about 60 alive).
#include <filesystem>
#include <random>

#include <benchmark/benchmark.h>

#include "core/level_control.h"
#include "enemies/machinegun_tsantsa.h"
#include "enemies/sentry.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

GameObject* Box(Scene& scene, const char* name, int layer, const Vector3& at, const Vector3& size, float yaw = 0) {
    GameObject* go = scene.CreateGameObject(name);
    go->SetLayer(layer);
    go->transform()->SetPositionAndRotation(at, Euler(0, yaw, 0));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

GameObject* Body(Scene& scene, const char* tag, int layer, const Vector3& at) {
    GameObject* go = scene.CreateGameObject(tag);
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform()->SetPosition(at);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.3f);
    return go;
}

void UseGameResources() {
    Engine::Get().Reset();
    Log::SetMinLevel(LogLevel::Error);
    ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
    Resources::ClearCache();
}

void BM_Sentries(benchmark::State& state) {
    UseGameResources();
    Scene& scene = CurrentScene();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Box(scene, "Floor", 9, {0, -0.5f, 0}, {70, 1, 70});
    for (int i = 0; i < 200; ++i)
        Box(scene, "Wall", 9, {u(rng) * 30, 1.5f, u(rng) * 30}, {3.0f + u(rng), 3, 0.3f}, u(rng) * 180);
    korvane::LevelControl::player = Body(scene, "Player", 8, {0, 0, 0});
    for (int i = 0; i < 30; ++i) Body(scene, "Gangster", 13, {u(rng) * 28, 0, u(rng) * 28});
    const auto* tpl = Resources::Load<Template>("Prefabs/Enemies/Special/Sentry");
    constexpr int kSentries = 10;
    for (int i = 0; i < kSentries; ++i) Instantiate(tpl, {u(rng) * 25, 0, u(rng) * 25}, Euler(0, u(rng) * 180, 0));
    Engine::Get().RunFrames(60, kFrame);
    for (auto _ : state) Engine::Get().RunFrames(1, kFrame);
    state.counters["per_sentry"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSentries,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Sentries)->Unit(benchmark::kMicrosecond);

void BM_MinigunFiringIntoCover(benchmark::State& state) {
    UseGameResources();
    Scene& scene = CurrentScene();
    Box(scene, "Floor", 9, {0, -0.5f, 0}, {70, 1, 70});
    korvane::LevelControl::player = Body(scene, "Player", 8, {0, 0, 14});
    // A hit box's board: it stops the rays but not the boss's sight.
    Box(scene, "Board", 11, {0, 1, 12}, {4, 3, 0.2f});
    GameObject* boss =
        Instantiate(Resources::Load<Template>("Prefabs/Enemies/Bosses/MachinegunTsantsa"), {0, 0, 0}, Euler(270, 0, 0));
    Engine::Get().RunFrames(1, kFrame);
    // No interface here for its bar.
    boss->GetComponent<korvane::MachinegunTsantsa>()->CancelInvoke(korvane::kShowBossGUI);
    Engine::Get().RunFrames(300, kFrame);  // past the spin-up and a second of sparks
    for (auto _ : state) Engine::Get().RunFrames(1, kFrame);
    int objects = 0;
    scene.ForEachObject([&](GameObject*) {
        ++objects;
        return true;
    });
    state.counters["objects"] = objects;
}
BENCHMARK(BM_MinigunFiringIntoCover)->Unit(benchmark::kMicrosecond);

}  // namespace
