// Creatures at work in a sector-sized level: 5 or 30 of them (square-heads and
// bombers, half and half) made from their templates over 60 x 60 m among 40
// walls, with three patrol groups and the player walking a circle through
// them and firing a shot every 3 s, so that some wander, some are startled and
// some chase. Each iteration is one whole 60 Hz frame; "per_enemy" is the
// frame's cost shared out over the creatures; "calm" and "chasing" count what
// they were doing at the end.
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/damage_params.h"
#include "core/level_control.h"
#include "enemies/square_head.h"
#include "enemies/square_head_bomber.h"
#include "engine/math/quaternion.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "player/blast.h"
#include "player/player_messages.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;
constexpr float kPlayerCircle = 18;  // m
constexpr float kPlayerTurn = 0.2f;  // rad/s
constexpr int kShotEvery = 180;      // frames
constexpr float kShotNoise = 20;     // m

// Takes the creatures' blows without dying.
class Target : public Component {
    KV_COMPONENT(Target, Component)
public:
    void GetDamage(const korvane::DamageParams& /*hit*/) {}
};
KV_REGISTER(Target) { t.Method(korvane::kGetDamage, &Target::GetDamage); }

struct Level {
    std::vector<korvane::SquareHead*> heads;
    std::vector<korvane::SquareHeadBomber*> bombers;
    GameObject* player = nullptr;
    float angle = 0;
    int frame = 0;
};

GameObject* Static(Scene& scene, const char* name, const Vector3& at, const Vector3& size, float yaw = 0) {
    GameObject* go = scene.CreateGameObject(name);
    go->SetLayer(9);
    go->transform()->SetPositionAndRotation(at, Euler(0, yaw, 0));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

void Step(Level& level) {
    level.angle += kPlayerTurn * kFrame;
    level.player->transform()->SetPosition(
        {kPlayerCircle * std::cos(level.angle), 0, kPlayerCircle * std::sin(level.angle)});
    if (++level.frame % kShotEvery == 0) korvane::SendNoise(level.player->transform(), kShotNoise, 1);
    Engine::Get().RunFrames(1, kFrame);
}

std::unique_ptr<Level> BuildLevel(int creatures) {
    Engine::Get().Reset();
    ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
    Scene& scene = CurrentScene();
    scene.SetDocument(nlohmann::json::parse(R"({"navigation": {"staticColliders": true}})"));
    auto level = std::make_unique<Level>();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Static(scene, "Floor", {0, -0.5f, 0}, {64, 1, 64});
    for (int i = 0; i < 40; ++i)
        Static(scene, "Wall", {u(rng) * 28, 1.5f, u(rng) * 28}, {4.0f + u(rng), 3, 0.4f}, u(rng) * 180);

    GameObject* patrol = scene.CreateGameObject("PatrolPoints");
    for (Vector3 centre : {Vector3(-15, 0, -15), Vector3(15, 0, -10), Vector3(0, 0, 18)}) {
        GameObject* group = scene.CreateGameObject("Group", patrol->transform());
        group->transform()->SetPosition(centre);
        for (int i = 0; i < 5; ++i)
            scene.CreateGameObject("Point", group->transform())
                ->transform()
                ->SetPosition(centre + Vector3(u(rng) * 8, 0, u(rng) * 8));
    }
    korvane::LevelControl::currentPatrolPoints = patrol;

    level->player = scene.CreateGameObject("Player");
    level->player->SetTag("Player");
    level->player->SetLayer(8);
    level->player->transform()->SetPosition({kPlayerCircle, 0, 0});
    level->player->AddComponent<CapsuleCollider>()->SetRadius(0.4f);
    level->player->AddComponent<Target>();
    korvane::LevelControl::player = level->player;

    NavigationSystem::Get().Rebuild();
    const auto* head = Resources::Load<Template>("Prefabs/Enemies/Neutral/SquareHead");
    const auto* bomber = Resources::Load<Template>("Prefabs/Enemies/Thug/Bomber");
    for (int i = 0; i < creatures; ++i) {
        const Vector3 at(u(rng) * 26, 0, u(rng) * 26);
        GameObject* go = Instantiate(i % 2 == 0 ? head : bomber, at, Euler(0, u(rng) * 180, 0));
        if (go == nullptr) continue;
        if (auto* h = go->GetComponent<korvane::SquareHead>()) level->heads.push_back(h);
        if (auto* b = go->GetComponent<korvane::SquareHeadBomber>()) level->bombers.push_back(b);
    }
    // Past the first idles, so that walks and chases are under way.
    for (int i = 0; i < 600; ++i) Step(*level);
    return level;
}

void BM_CreaturesFrame(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    std::unique_ptr<Level> level = BuildLevel(creatures);
    for (auto _ : state) Step(*level);
    state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * creatures,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    int calm = 0;
    auto isCalm = [](const std::string& name) {
        return name == "IdlingProcess" || name == "TurningToPath" || name == "WalkAroundProcess";
    };
    for (const auto* h : level->heads) calm += isCalm(h->currentAction.stateName());
    for (const auto* b : level->bombers) calm += isCalm(b->currentAction.stateName());
    state.counters["calm"] = calm;
    state.counters["chasing"] = creatures - calm;
}
BENCHMARK(BM_CreaturesFrame)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
