// One shot through the weapon base's firing road on the player template: the
// spread draws, the ray from the camera, the hit record to a hit box, the
// noise to a bot body, the shot sound, the counters, the interface text, the
// body's fire clip, the muzzle flash and the recoil kick.
#include <benchmark/benchmark.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "interface/in_game_gui.h"
#include "player/motor_motion_input.h"
#include "player/proto_weapon.h"
#include "player/weapon_controller.h"

namespace {

using namespace engine;

void BM_WeaponFire(benchmark::State& state) {
    Log::SetSink([](const LogEntry&) {});
    Engine::Get().Reset();
    ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
    Resources::ClearCache();
    CurrentScene().CreateGameObject("_global")->AddComponent<korvane::InGameGUI>();
    GameObject* player = Instantiate(Resources::Load<Template>("Prefabs/Player"), {0, 0, 0}, Quaternion(1, 0, 0, 0));
    auto* wc = player->GetComponent<korvane::WeaponController>();
    wc->handTransform = player->transform()->Find(
        "metarig/Hips/Spine/Spine1/Spine2/RightShoulder/RightArm/RightForeArm/RightHand/Bone");
    wc->pistolHolder = player->transform()->Find("metarig/Hips/RightUpLeg/PistolHolder");
    wc->mm42 = 40;
    GameObject* weapon =
        Instantiate(Resources::Load<Template>("Prefabs/Weapons/USP Tactical"), {0, 0, 0}, Quaternion(1, 0, 0, 0));
    weapon->transform()->SetParent(wc->handTransform.get(), false);
    auto* gun = weapon->GetComponent<korvane::ProtoWeapon>();
    gun->Setup();
    player->GetComponent<korvane::MotorMotionInput>()->SetEnabled(false);
    Transform* eye = korvane::MotorMotionInput::cameraHolder.get();
    eye->SetPosition({0, 1.5f, 0});
    eye->SetRotation(Quaternion(1, 0, 0, 0));
    auto* box = CurrentScene().CreateGameObject("Chest");
    box->SetLayer(11);
    box->transform()->SetPosition({0, 1.5f, 10});
    box->AddComponent<BoxCollider>()->SetSize({1, 1, 0.3f});
    auto* body = CurrentScene().CreateGameObject("Bot");
    body->SetLayer(13);
    body->AddComponent<SphereCollider>();
    Engine::Get().RunFrames(2, 1.0f / 60.0f);
    for (auto _ : state) {
        Time::state().time += 1.0;  // past the rate gate
        gun->bulletsInMag = 12;
        wc->mm42 = 40;
        gun->Fire();
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_WeaponFire);

}  // namespace
