// The automatic trigger's per-frame search on the player template: 30 enemy
// hit boxes stand in view down a corridor, some behind a low wall, and the
// capsule cast walks its hits every aimed frame.
#include <benchmark/benchmark.h>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEnemies = 30;

GameObject* Box(const char* name, int layer, const Vector3& centre, const Vector3& size) {
    auto* go = CurrentScene().CreateGameObject(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(centre);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

void BM_AutomaticTrigger30Enemies(benchmark::State& state) {
    Log::SetSink([](const LogEntry&) {});
    Engine::Get().Reset();
    ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
    Resources::ClearCache();
    Box("Floor", 9, {0, -0.5f, 0}, {60, 1, 200});
    Box("LowWall", 9, {0, 1.6f, 8}, {0.3f, 0.3f, 0.2f});
    CurrentScene().CreateGameObject("_global");
    GameObject* player = Instantiate(Resources::Load<Template>("Prefabs/Player"), {0, 0, 0}, Quaternion(1, 0, 0, 0));
    auto* weapons = player->GetComponent<korvane::WeaponController>();
    auto* machine = player->GetComponent<korvane::PlayerStateMachine>();
    player->GetComponent<korvane::MotorMotionInput>()->SetEnabled(false);
    Engine::Get().RunFrames(2, kFrame);
    Transform* holder = korvane::MotorMotionInput::cameraHolder.get();
    holder->SetPositionAndRotation({0, 1.6f, 0}, kIdentity);
    // Enemies in a line along the view, alternating a little to the sides, so
    // that every one of them is a hit of the 0.2 m capsule.
    for (int i = 0; i < kEnemies; ++i) {
        GameObject* box = Box("HitBox", 11, {(i % 2 ? 0.15f : -0.15f), 1.6f, 10.0f + 2.5f * static_cast<float>(i)},
                              {0.4f, 0.6f, 0.3f});
        box->SetTag("Gangster");
        box->GetComponent<BoxCollider>()->SetIsTrigger(true);
    }
    machine->aimed = true;
    weapons->trigger = true;
    for (auto _ : state) {
        weapons->AimWeapon();
        benchmark::DoNotOptimize(weapons->lastAttackTimer.lastTimerReset);
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_AutomaticTrigger30Enemies);

}  // namespace
