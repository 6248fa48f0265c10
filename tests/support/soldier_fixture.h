#pragma once
// A small level for the soldier: the player's level (floor, "_global", the
// player from its template) with the object pools, level walls, patrol groups
// and a navigation mesh over the static geometry, and soldiers made from the
// shared human body template with the soldier's components, clips and a gun
// model added.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/level_control.h"
#include "core/object_pools.h"
#include "core/scene_params.h"
#include "enemies/ai_helper.h"
#include "enemies/damage_reciever.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/ubot.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_data.h"
#include "player/player_messages.h"
#include "support/player_fixture.h"

namespace kvtest {

// The soldier's clip lengths, in seconds, as the body's states carry them.
struct SoldierClips {
    float aim = 0.4f;
    float shoot = 0.3f;
    float reload = 1.2f;
    float getHit = 0.5f;
    float hearSound = 1.0f;
    float turn = 1.0f;  // "TurnARight": the time of a half turn
    float stab = 1.5f;
};

class SoldierSceneTest : public PlayerTest {
protected:
    static constexpr const char* kHead = "metarig/hips/spine/chest/neck/head";
    static constexpr int kLivingBodies = 8192;

    void SetUp() override {
        PlayerTest::SetUp();
        // The floor and walls are the level's own colliders: the mesh is built from them.
        scene().SetDocument(nlohmann::json::parse(R"({"navigation": {"staticColliders": true}})"));
    }

    // The level with the player at `playerAt`, the pools on "_global" and an
    // empty patrol object; then `Patrol` and `Wall`, then `BuildMesh`.
    void BuildSoldierLevel(const engine::Vector3& playerAt) {
        auto* params = Create("_SceneParameters");
        params->SetActive(false);
        auto* p = params->AddComponent<korvane::SceneParams>();
        p->sceneName = "SoldierYard";
        p->sectorModules = {Create("Sector")};
        params->SetActive(true);
        BuildLevel(playerAt);
        player->SetName("Player");  // as the level names it
        pools = engine::GameObject::Find("_global")->AddComponent<korvane::ObjectPools>();
        patrol = Create("PatrolPoints");
        korvane::LevelControl::currentPatrolPoints = patrol;
    }
    engine::GameObject* Wall(const engine::Vector3& centre, const engine::Vector3& size) {
        return Box("Wall", centre, size);
    }
    // A patrol group at `centre` whose points lie at the given offsets.
    engine::GameObject* Patrol(const engine::Vector3& centre, const std::vector<engine::Vector3>& points) {
        auto* group = Create("Group", patrol->transform());
        group->transform()->SetPosition(centre);
        for (const engine::Vector3& p : points)
            Create("Point", group->transform())->transform()->SetPosition(centre + p);
        return group;
    }
    void BuildMesh() {
        engine::NavigationSystem::Get().Rebuild();
        ASSERT_TRUE(engine::NavigationSystem::Get().hasMesh()) << log.Dump();
    }

    // A soldier made as a spawner makes one; `fields` are its designer values.
    korvane::Ubot* Soldier(const engine::Vector3& at, float yaw = 0,
                           const nlohmann::json& fields = nlohmann::json::object(), const SoldierClips& c = {}) {
        nlohmann::json soldierFields = {{"weapon", {{"ref", "gun"}}}};
        soldierFields.update(fields);
        auto clip = [](const char* name, float length, const char* wrap = "Once") {
            return nlohmann::json{{"name", name}, {"length", length}, {"wrapMode", wrap}};
        };
        nlohmann::json data = {
            {"template", "Prefabs/Enemies/HumanBody"},
            {"name", "Soldier"},
            {"active", false},
            {"components",
             {{{"type", "Animation"},
               {"fields",
                {{"clips",
                  {clip("Stay", 2, "Loop"), clip("Walk", 1, "Loop"), clip("Run", 0.8f, "Loop"), clip("Aim", c.aim),
                   clip("Shoot", c.shoot), clip("Reload", c.reload), clip("GetHit0", c.getHit),
                   clip("GetHit1", c.getHit), clip("HearSound", c.hearSound), clip("TurnARight", c.turn),
                   clip("TurnALeft", c.turn), clip("RunToStop", 0.6f), clip("FrontStab", c.stab),
                   clip("BackStab", c.stab)}}}}},
              {{"type", "NavMeshAgent"}, {"fields", {{"angularSpeed", 720}, {"acceleration", 30}}}},
              {{"type", "UbotAnimation"}},
              {{"type", "UbotWeapon"}, {"fields", {{"weaponType", "Usp"}}}},
              {{"type", "Ubot"}, {"fields", soldierFields}}}},
            {"children",
             {{{"id", "gun"},
               {"name", "Gun"},
               {"position", {0.2, 1.4, 0.4}},
               {"components", {{{"type", "Animation"}, {"fields", {{"clips", {clip("Reload", 1)}}}}}}},
               {"children",
                {{{"name", "Muzzle"}, {"components", {{{"type", "MeshRenderer"}}}}},
                 {{"name", "Flash"}, {"components", {{{"type", "Light"}}}}}}}}}}};
        templates_.push_back(engine::Template::FromJson(data));
        engine::GameObject* go = engine::Instantiate(templates_.back().get(), at, engine::Euler(0, yaw, 0));
        EXPECT_NE(go, nullptr) << log.Dump();
        if (go == nullptr) return nullptr;
        // The shadow sits under the rig, which the body template leaves bare.
        Create("BlobShadowProjector", go->transform()->Find("metarig"));
        go->SetActive(true);
        return go->GetComponent<korvane::Ubot>();
    }

    // The player's shot from its eye: a hit on one of the soldier's hit boxes.
    void ShootAt(korvane::Ubot* s, const char* part, float damage) {
        engine::Transform* box = s->transform()->Find(part);
        ASSERT_NE(box, nullptr) << part;
        box->GetComponent<korvane::DamageReciever>()->GetDamage(
            korvane::DamageParams(Eye(), box->position(), 5, damage));
    }
    // The noise of a player's shot, as the player's gun makes it.
    void PlayerShotNoise(float radius = 20) {
        const korvane::SoundParemeters noise(player->transform(), 1);
        for (engine::Collider* c :
             engine::Physics::OverlapSphere(player->transform()->position(), radius, kLivingBodies))
            c->gameObject()->SendMessage(korvane::kHearSound, noise, engine::SendMessageOptions::DontRequireReceiver);
    }
    engine::Transform* Eye() {
        if (!eye_) {
            eye_ = Create("Eye", player->transform());
            eye_->SetTag("MainCamera");
            eye_->transform()->SetLocalPosition({0, 1.6f, 0});
        }
        return eye_->transform();
    }
    static std::string State(const korvane::Ubot* s) { return s->currentAction.stateName(); }
    static bool Near(const engine::Vector3& a, const engine::Vector3& b, float within) {
        return engine::Distance(a, b) < within;
    }
    static float Flat(const engine::Vector3& a, const engine::Vector3& b) {
        return engine::Distance(engine::Vector3(a.x, 0, a.z), engine::Vector3(b.x, 0, b.z));
    }
    // Runs frames until the soldier is in the state or `limit` seconds have passed.
    bool RunUntil(const korvane::Ubot* s, const std::string& state, float limit) {
        for (float t = 0; t < limit; t += 1.0f / 60) {
            if (State(s) == state) return true;
            Frames(1);
        }
        return State(s) == state;
    }

    korvane::ObjectPools* pools = nullptr;
    engine::GameObject* patrol = nullptr;

private:
    std::vector<std::unique_ptr<engine::Template>> templates_;
    engine::GameObject* eye_ = nullptr;
};

}  // namespace kvtest
