#pragma once
// A small level for the player's tests: a floor on the level-geometry layer,
// "_global" from the interface template and the player built from its
// template with a knife in slot 0 and a pistol in slot 1. No input controller:
// the tests write the player's movement input themselves
// (support/controls_fixture.h has one).
#include "core/level_control.h"
#include "engine/physics/collider.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "interface/in_game_gui.h"
#include "player/animation_controller.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"
#include "player/sound_manager.h"
#include "player/weapon_controller.h"
#include "support/engine_fixture.h"
#include "support/interface_fixture.h"

namespace kvtest {

// Records what the state machine asks of the weapons.
class RecordingWeapons : public korvane::WeaponController {
    KV_COMPONENT(RecordingWeapons, korvane::WeaponController)
public:
    int fired = 0, switched = 0, thrown = 0, added = 0, used = 0, stabbed = 0;
    bool enemyInReach = false;
    // The tests fill the slots by hand and set the action themselves.
    void Start() override {}
    void Update() override {}
    bool FoundEnemyToStab() override { return enemyInReach; }
    void StabEnemy() override { ++stabbed; }
    void Fire() override { ++fired; }
    void SwitchWeapon() override { ++switched; }
    void ThrowGrenade() override { ++thrown; }
    void AddWeapon() override { ++added; }
    void UseAction() override {
        ++used;
        WeaponController::UseAction();
    }
};

inline constexpr int kLevelLayer = 9;

class PlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
        engine::Resources::ClearCache();
    }

    engine::GameObject* Box(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size) {
        auto* go = Create(name);
        go->SetLayer(kLevelLayer);
        go->transform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // Builds the level with the player standing at `at` on a floor whose top is y = 0.
    void BuildLevel(const engine::Vector3& at = {0, 0, 0}, bool floor = true) {
        if (floor) Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        auto* global = BuildInterface();
        ASSERT_NE(global, nullptr) << log.Dump();
        gui = global->GetComponent<korvane::InGameGUI>();
        hud = engine::GameObject::Find("/_global/GuiCanvas/GuiHolder");
        korvane::LevelControl::guiHolder = hud->transform();
        auto* tmpl = engine::Resources::Load<engine::Template>("Prefabs/Player");
        ASSERT_NE(tmpl, nullptr) << log.Dump();
        player = engine::Instantiate(tmpl, at, engine::Quaternion(1, 0, 0, 0));
        ASSERT_NE(player, nullptr);
        korvane::LevelControl::player = player;
        psm = player->GetComponent<korvane::PlayerStateMachine>();
        motion = player->GetComponent<korvane::MotorMotionInput>();
        body = player->GetComponent<korvane::AnimationController>();
        sounds = player->GetComponent<korvane::SoundManager>();
        health = player->GetComponent<korvane::PlayerDamageReciever>();
        motor = player->GetComponent<engine::CharacterMotor>();
        // The recorder stands in for the template's own controller.
        auto* own = player->GetComponent<korvane::WeaponController>();
        own->SetEnabled(false);
        engine::Destroy(own);
        weapons = player->AddComponent<RecordingWeapons>();
        psm->weaponCont = weapons;
        knife = Create("Knife", player->transform());
        pistol = Create("Pistol", player->transform());
        knife->SetActive(false);
        weapons->weapons = {knife->transform(), pistol->transform()};
        weapons->currentWeapon = 1;
    }

    // Hits the player takes then cost their damage as sent: the hardest
    // difficulty's factor, and an eye straight behind the player's root
    // looking at it, so every self-inflicted hit comes from straight ahead.
    void CountHitsInFull() {
        health->damageMultiplyer = 1;
        auto* eye = Create("Eye", player->transform());
        eye->transform()->SetLocalPosition({0, 0, -1});
        health->playerCamera = eye->transform();
    }

    engine::AnimationState& Clip(engine::Name name) { return body->thisAnimation->State(name); }

    korvane::InGameGUI* gui = nullptr;
    engine::GameObject* hud = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* knife = nullptr;
    engine::GameObject* pistol = nullptr;
    korvane::PlayerStateMachine* psm = nullptr;
    korvane::MotorMotionInput* motion = nullptr;
    korvane::AnimationController* body = nullptr;
    korvane::SoundManager* sounds = nullptr;
    korvane::PlayerDamageReciever* health = nullptr;
    engine::CharacterMotor* motor = nullptr;
    RecordingWeapons* weapons = nullptr;
};

}  // namespace kvtest
