// Soldier variants against what a player meets, through the frame loop: a
// shield soldier's shield takes every shot from the front in sparks while the
// soldier stays unhurt, until shots from behind kill it and its shield drops
// loose; a brawler's punch lands on the player at its clip's impact.
#include "enemies/hit_guy.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/shield_guy.h"
#include "enemies/ubot_weapon.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/navigation_system.h"
#include "support/player_fixture.h"
#include "support/soldier_kinds_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Fires the soldier's gun at a body's chest whenever the gun allows it, reloading
// when dry: what the soldier's aiming will do with it.
class ChestShooter : public engine::Component {
    KV_COMPONENT(ChestShooter, engine::Component)
public:
    engine::Ref<engine::Transform> target;
    int shots = 0;
    void Update() override {
        auto* gun = GetComponent<korvane::UbotWeapon>();
        if (!target || gun->bulletsLeft < 1) {
            gun->Reload();
            return;
        }
        if (!gun->CanShoot()) return;
        gun->Fire(target->position() + Vector3(0, 1.2f, 0) - (transform()->position() + Vector3(0, 1.6f, 0)));
        ++shots;
    }
};
KV_REGISTER(ChestShooter) {}

class SoldierVariantsScenario : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildLevel({12, 0, 0});
        Create("NavFloor")->AddComponent<engine::NavMeshSource>()->size = {60, 0.2f, 60};
        engine::NavigationSystem::Get().Rebuild();
    }
    int Sparks() {
        int n = 0;
        for (engine::Transform* t : engine::CurrentScene().FindObjectsOfType<engine::Transform>())
            n += t->gameObject()->name() == "ShieldSparks(Clone)";
        return n;
    }
};

TEST_F(SoldierVariantsScenario, TheShieldTakesTheShotsFromTheFrontAndFallsLooseAtDeath) {
    GameObject* guy = kvtest::MakeSoldier("Swat/ShieldGuy", {0, 0, 0}, 180, nullptr);
    auto* shield = guy->GetComponent<korvane::ShieldGuy>();
    GameObject* shooter = kvtest::MakeSoldier("Thug/ShotgunGuy", {0, 0, -6}, 0, nullptr);
    // Both stand still: only the gun and the shield are played here.
    shield->SetEnabled(false);
    shooter->GetComponent<korvane::Ubot>()->SetEnabled(false);
    Frames(1);
    auto* gun = shooter->GetComponent<korvane::UbotWeapon>();
    gun->directions.assign(1, Vector3(0.0f));  // one aimed ray a shot
    gun->disaccuracy = 0;
    auto* aim = shooter->AddComponent<ChestShooter>();
    aim->target = guy->transform();
    Seconds(3);
    ASSERT_GT(aim->shots, 3);
    EXPECT_EQ(Sparks(), aim->shots);
    EXPECT_FLOAT_EQ(shield->mainDamageRec->health, 100);
    EXPECT_TRUE(shield->shieldRef->activeSelf());

    // From behind the shield covers nothing.
    shooter->transform()->SetPositionAndRotation({0, 0, 6}, engine::Euler(0, 180, 0));
    Seconds(20);
    ASSERT_TRUE(shield->mainDamageRec->dead) << log.Dump();
    EXPECT_FALSE(shield->shieldRef->activeSelf());
    GameObject* loose = GameObject::Find("LooseShield(Clone)");
    ASSERT_NE(loose, nullptr);
    // Dropped where it was carried; it has fallen to the floor since.
    const Vector3 carried = shield->shieldRef->transform()->position();
    const Vector3 lying = loose->transform()->position();
    EXPECT_LT(engine::Distance(Vector3(lying.x, 0, lying.z), Vector3(carried.x, 0, carried.z)), 0.3f);
}

TEST_F(SoldierVariantsScenario, ABrawlersPunchHurtsThePlayerAtItsImpact) {
    CountHitsInFull();
    GameObject* brawler = kvtest::MakeSoldier("Thug/HitGuy", {12, 0, -1}, 0, nullptr);
    auto* h = brawler->GetComponent<korvane::HitGuy>();
    Frames(1);
    const float before = health->health;
    h->targetObject = player->transform();
    h->MakeSimpleAttack();
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(health->health, before) << "the fist has not landed yet";
    Seconds(h->animationTime);
    EXPECT_LT(health->health, before);
}

}  // namespace
