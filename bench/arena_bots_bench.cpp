// Arena bots chasing the player across an arena of 60 x 60 m among 20 walls
// on a navigation mesh: 5 or 30 slaves from the game's template, the player
// walking a circle so that they keep running, re-pathing and striking. Each
// iteration is one whole 60 Hz frame; "per_bot" is the frame's cost shared out
// over the bots, "striking" counts those in a strike at the end.
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "arenabots/slave.h"
#include "core/level_control.h"
#include "engine/math/quaternion.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;
constexpr float kPlayerCircle = 15;  // m
constexpr float kPlayerTurn = 0.3f;  // rad/s

struct Arena {
    std::vector<korvane::ArenaBot*> bots;
    GameObject* player = nullptr;
    float angle = 0;

    void Frame() {
        angle += kPlayerTurn * kFrame;
        player->transform()->SetPosition({kPlayerCircle * std::cos(angle), 0, kPlayerCircle * std::sin(angle)});
        Engine::Get().RunFrames(1, kFrame);
    }
};

void Static(Scene& scene, const Vector3& at, const Vector3& size, float yaw = 0) {
    GameObject* go = scene.CreateGameObject("Wall");
    go->SetLayer(9);
    go->transform()->SetPositionAndRotation(at, Euler(0, yaw, 0));
    go->AddComponent<BoxCollider>()->SetSize(size);
}

std::unique_ptr<Arena> BuildArena(int bots) {
    Engine::Get().Reset();
    ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
    Resources::ClearCache();
    Scene& scene = CurrentScene();
    scene.SetDocument(nlohmann::json::parse(R"({"navigation": {"staticColliders": true}})"));
    auto arena = std::make_unique<Arena>();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Static(scene, {0, -0.5f, 0}, {64, 1, 64});
    for (int i = 0; i < 20; ++i)
        Static(scene, {u(rng) * 28, 1.5f, u(rng) * 28}, {4.0f + u(rng), 3, 0.4f}, u(rng) * 180);

    // A bare player: the bots' blows find no health to take.
    arena->player = scene.CreateGameObject("Player");
    arena->player->SetTag("Player");
    arena->player->SetLayer(8);
    arena->player->AddComponent<CapsuleCollider>()->SetRadius(0.4f);
    korvane::LevelControl::player = arena->player;
    NavigationSystem::Get().Rebuild();

    const auto* slave = Resources::Load<Template>("Prefabs/Enemies/Arena/Slave");
    for (int i = 0; i < bots; ++i) {
        GameObject* go = Instantiate(slave, {u(rng) * 26, 0, u(rng) * 26}, Euler(0, u(rng) * 180, 0));
        arena->bots.push_back(go->GetComponent<korvane::Slave>());
    }
    // Past the first run-up, so that chases and strikes are under way.
    for (int i = 0; i < 300; ++i) arena->Frame();
    return arena;
}

void BM_ArenaBotsFrame(benchmark::State& state) {
    const int bots = static_cast<int>(state.range(0));
    std::unique_ptr<Arena> arena = BuildArena(bots);
    for (auto _ : state) arena->Frame();
    state.counters["per_bot"] = benchmark::Counter(static_cast<double>(state.iterations()) * bots,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    int striking = 0;
    for (const korvane::ArenaBot* b : arena->bots) striking += b->currentAction.stateName() == "MakingSimpleAttack";
    state.counters["striking"] = striking;
}
BENCHMARK(BM_ArenaBotsFrame)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
