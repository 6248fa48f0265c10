#pragma once
// A small level for the weapon controller's and the explosives' tests: a
// floor, "_global" with the interface, and the player built from its template
// with its own weapon controller, started. `Target` stands for anything that
// explosions hurt, noises reach, grenades warn and knives stab.
#include <memory>
#include <string>
#include <vector>

#include "core/damage_params.h"
#include "core/level_control.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "engine/ui/sprite.h"
#include "interface/in_game_gui.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"
#include "support/engine_fixture.h"

namespace kvtest {

class Target : public engine::Component {
    KV_COMPONENT(Target, engine::Component)
public:
    std::vector<korvane::DamageParams> hits;
    std::vector<float> panics;  // one per "HearSound"
    int warned = 0;             // "RunFromGrenade"
    std::vector<std::string> stabs;

    void GetDamage(const korvane::DamageParams& d) { hits.push_back(d); }
    void HearSound(const korvane::SoundParemeters& s) { panics.push_back(s.panicForce); }
    void RunFromGrenade() { ++warned; }
    void FrontStab() { stabs.emplace_back("FrontStab"); }
    void BackStab() { stabs.emplace_back("BackStab"); }
};

class WeaponTest : public EngineTest {
protected:
    static constexpr int kLevelLayer = 9;
    static constexpr int kItemsLayer = 10;
    static constexpr int kHitBoxLayer = 11;
    static constexpr int kBodyLayer = 13;

    void SetUp() override;

    // A small sphere on `layer` carrying a `Target`.
    Target* Body(const std::string& name, const engine::Vector3& at, int layer, const std::string& tag = "Gangster",
                 float radius = 0.05f);
    // A pickup or usable object on the items layer.
    engine::GameObject* Item(const std::string& name, const std::string& tag, const engine::Vector3& at);
    engine::GameObject* Wall(const engine::Vector3& centre, const engine::Vector3& size);
    // Builds the level and runs one frame, so the controller has started.
    void Build(const engine::Vector3& playerAt = {0, 0, 0});
    // Weapons as the catalogue makes them, by line.
    engine::Transform* CatalogueWeapon(int id);

    korvane::InGameGUI* gui = nullptr;  // built from the interface template
    std::unique_ptr<engine::Sprite> healthSimple = engine::Sprite::Create(2, 2);
    std::unique_ptr<engine::Sprite> healthPack = engine::Sprite::Create(2, 2);
    engine::GameObject* player = nullptr;
    korvane::PlayerStateMachine* psm = nullptr;
    korvane::WeaponController* wc = nullptr;
};

}  // namespace kvtest
