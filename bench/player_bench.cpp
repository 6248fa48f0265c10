// One frame of the player's components on the player template: the state
// machine with its fall rays and body push, the motion input with its wall
// sweep and side ray, the body animation with the spine twist, the sounds,
// and the engine steps they drive (motor, animation). The player runs in
// circles on a floor by a wall, aimed every other second.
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

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

GameObject* Box(const char* name, const Vector3& centre, const Vector3& size) {
    auto* go = CurrentScene().CreateGameObject(name);
    go->SetLayer(9);
    go->transform()->SetPosition(centre);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

void BM_PlayerFrame(benchmark::State& state) {
    Log::SetSink([](const LogEntry&) {});
    Engine::Get().Reset();
    ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
    Resources::ClearCache();
    Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    Box("Wall", {0, 1.5f, -3}, {20, 3, 1});
    CurrentScene().CreateGameObject("_global");
    GameObject* player = Instantiate(Resources::Load<Template>("Prefabs/Player"), {0, 0, 0}, Quaternion(1, 0, 0, 0));
    auto* motion = player->GetComponent<korvane::MotorMotionInput>();
    auto* machine = player->GetComponent<korvane::PlayerStateMachine>();
    Engine::Get().RunFrames(2, kFrame);
    int frame = 0;
    for (auto _ : state) {
        motion->movementVector = Vector3(0.3f, 1, 0);
        motion->cameraVector.x += 1;
        if ((frame / 60) % 2 == 0) machine->AimCamera();
        else machine->CameraDisaim();
        Engine::Get().Step(kFrame);
        ++frame;
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_PlayerFrame);

}  // namespace
