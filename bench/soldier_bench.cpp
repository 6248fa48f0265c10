// Soldiers at work in a sector-sized level: 5 or 30 soldiers over 60 x 60 m
// among 40 walls on a navigation mesh, with three patrol groups and the player
// walking a circle through them, so that some patrol, some listen and some
// pursue, aim and fire (half of them are deaf and blind patrollers). Each iteration is one whole 60 Hz frame; the
// counter "per_enemy" is the frame's cost shared out over the soldiers; "calm" and "fighting" count what they were
// doing at the end.
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/ubot.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/resources/resource_path.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;
constexpr float kPlayerCircle = 18;  // m
constexpr float kPlayerTurn = 0.2f;  // rad/s

struct Level {
    std::vector<std::unique_ptr<AnimationClip>> clips;
    std::vector<korvane::Ubot*> soldiers;
    GameObject* player = nullptr;
    float angle = 0;
};

GameObject* Static(Scene& scene, const char* name, const Vector3& at, const Vector3& size, float yaw = 0) {
    GameObject* go = scene.CreateGameObject(name);
    go->SetLayer(9);
    go->transform()->SetPositionAndRotation(at, Euler(0, yaw, 0));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// A patroller sees and hears nothing, so half of each crowd keeps patrolling.
void Soldier(Level& level, Scene& scene, const Vector3& at, float yaw, bool patroller) {
    GameObject* go = scene.CreateGameObject("Soldier");
    go->SetActive(false);
    go->SetLayer(13);
    go->transform()->SetPositionAndRotation(at, Euler(0, yaw, 0));
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.3f);
    capsule->SetIsTrigger(true);
    auto* anim = go->AddComponent<Animation>();
    for (auto [name, length] : {std::pair{"Aim", 0.4f},
                                {"Shoot", 0.3f},
                                {"Reload", 1.2f},
                                {"GetHit0", 0.5f},
                                {"HearSound", 1.0f},
                                {"TurnARight", 1.0f}}) {
        level.clips.push_back(AnimationClip::Make(name, length));
        anim->AddClip(level.clips.back().get());
    }
    go->AddComponent<AudioSource>();
    go->AddComponent<korvane::MainDamageReciever>();
    go->AddComponent<NavMeshAgent>()->angularSpeed = 720;
    go->AddComponent<korvane::UbotAnimation>();
    go->AddComponent<korvane::UbotWeapon>()->weaponType = korvane::wType::Mp5;
    GameObject* gun = scene.CreateGameObject("Gun", go->transform());
    gun->transform()->SetLocalPosition({0.2f, 1.4f, 0.4f});
    scene.CreateGameObject("Muzzle", gun->transform())->AddComponent<MeshRenderer>();
    scene.CreateGameObject("Flash", gun->transform())->AddComponent<Light>();
    auto* soldier = go->AddComponent<korvane::Ubot>();
    soldier->weapon = gun->transform();
    if (patroller) {
        soldier->enemies = 0;
        soldier->mute = true;
    }
    level.soldiers.push_back(soldier);
    go->SetActive(true);
}

std::unique_ptr<Level> BuildLevel(int soldiers) {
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
    korvane::LevelControl::player = level->player;

    NavigationSystem::Get().Rebuild();
    for (int i = 0; i < soldiers; ++i) Soldier(*level, scene, {u(rng) * 26, 0, u(rng) * 26}, u(rng) * 180, i % 2 == 1);
    // Past the first idles, so that patrols and fights are under way.
    for (int i = 0; i < 600; ++i) {
        level->angle += kPlayerTurn * kFrame;
        level->player->transform()->SetPosition(
            {kPlayerCircle * std::cos(level->angle), 0, kPlayerCircle * std::sin(level->angle)});
        Engine::Get().RunFrames(1, kFrame);
    }
    return level;
}

void BM_SoldiersFrame(benchmark::State& state) {
    const int soldiers = static_cast<int>(state.range(0));
    std::unique_ptr<Level> level = BuildLevel(soldiers);
    for (auto _ : state) {
        level->angle += kPlayerTurn * kFrame;
        level->player->transform()->SetPosition(
            {kPlayerCircle * std::cos(level->angle), 0, kPlayerCircle * std::sin(level->angle)});
        Engine::Get().RunFrames(1, kFrame);
    }
    state.counters["per_enemy"] = benchmark::Counter(static_cast<double>(state.iterations()) * soldiers,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // What they were doing at the end: patrolling or idling, or fighting.
    int calm = 0;
    for (const korvane::Ubot* s : level->soldiers) {
        const std::string name = s->currentAction.stateName();
        calm += name == "Idling" || name == "Patroling" || name == "TurningToPath";
    }
    state.counters["calm"] = calm;
    state.counters["fighting"] = soldiers - calm;
}
BENCHMARK(BM_SoldiersFrame)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
