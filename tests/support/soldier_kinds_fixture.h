#pragma once
// Soldiers made from their templates on a floor with a navigation mesh, and
// object pools that record what they are asked to drop.
#include <string>
#include <vector>

#include "core/object_pools.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/hit_guy.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/melee_guy_ubot_ext.h"
#include "enemies/ubot.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/navigation_system.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "support/game_fixture.h"

namespace kvtest {

inline constexpr const char* kSoldierHand = "metarig/hips/spine/chest/shoulder_R/upper_arm_R/forearm_R/hand_R/Bone";
inline constexpr const char* kSoldierGunHolder =
    "metarig/hips/spine/chest/shoulder_R/upper_arm_R/forearm_R/hand_R/Bone/Weapon";

class DropRecorder : public korvane::ObjectPools {
    KV_COMPONENT(DropRecorder, korvane::ObjectPools)
public:
    std::vector<int> drops;
    void Awake() override {}
    void DropWeapon(int id, const engine::Vector3& /*pos*/) override { drops.push_back(id); }
};

// A soldier from its template; `key` as the level names it: "Thug/HitGuy".
// Its own creation step sets it up; `pools`, when given, take its drops.
inline engine::GameObject* MakeSoldier(const std::string& key, const engine::Vector3& at, float yaw,
                                       korvane::ObjectPools* pools) {
    const auto* tpl = engine::Resources::Load<engine::Template>("Prefabs/Enemies/" + key);
    EXPECT_NE(tpl, nullptr) << key;
    if (tpl == nullptr) return nullptr;
    engine::GameObject* go = engine::Instantiate(tpl, at, engine::Euler(0, yaw, 0));
    if (pools != nullptr) go->GetComponent<korvane::Ubot>()->globalPool = pools;
    return go;
}

class SoldierKindsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::GameObject* floor = Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::NavMeshSource>()->size = {40, 1, 40};
        engine::NavigationSystem::Get().Rebuild();
        pools = Create("_global")->AddComponent<DropRecorder>();
    }

    engine::GameObject* Make(const std::string& key, const engine::Vector3& at = {0, 0, 0}, float yaw = 0) {
        return MakeSoldier(key, at, yaw, pools);
    }

    DropRecorder* pools = nullptr;
};

}  // namespace kvtest
