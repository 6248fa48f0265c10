// Ammunition on the floor and in crates, and the phone's trigger volumes.
#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/character_controller.h"
#include "level_objects_fixture.h"
#include "levels/add_objective.h"
#include "levels/add_sms_trigger.h"
#include "levels/ammo_box.h"
#include "levels/ammo_pickup.h"

namespace {

using korvane::ammoTypes;

// The tests drive pickups, the crate and the phone volumes through their own entry points,
// PickAmmo, the damage message and OnTriggerEnter, or place an item by the player and let frames
// run. They then read the weapon controller's counters and the phone list.
class PickupsTest : public kvtest::LevelObjectsTest {
protected:
    void SetUp() override {
        LevelObjectsTest::SetUp();
        BuildLevel();
        // The caps are small so that a table row can start at a cap, or just under it.
        wc->maximumBullets = {50, 40, 20};  // rifle, pistol, shells
    }
    engine::Collider* You() const { return player->GetComponent<engine::CharacterController>(); }
};

TEST_F(PickupsTest, APickupIsTakenWhileItsCounterIsBelowTheCap) {
    struct Case {
        const char* what;
        ammoTypes type;
        int count;
        // Arrows and launcher rounds have no starting column because the loop sets both to zero
        // before each case.
        int mm42, bullets, shells;  // before
        bool taken;
        int mm42After, bulletsAfter, shellsAfter, arrowsAfter, subAfter;
    };
    // The rifle row shows clamping: 45 plus a pack of 15 would be 60, but the counter stops at 50.
    // The ammoPack row fills all five counters at once with a different amount for each, and the
    // type outside the list changes nothing and leaves the pickup lying.
    const Case cases[] = {
        {"rifle, 5 below the cap", ammoTypes::rifle, 15, 0, 45, 0, true, 0, 50, 0, 0, 0},
        {"pistol at the cap", ammoTypes::pistol, 15, 40, 0, 0, false, 40, 0, 0, 0, 0},
        {"shells, one below the cap", ammoTypes::shotgun, 15, 0, 0, 19, true, 0, 0, 20, 0, 0},
        {"arrows, always", ammoTypes::crossbow, 7, 0, 0, 0, true, 0, 0, 0, 7, 0},
        {"launcher rounds, always", ammoTypes::subGrenade, 2, 0, 0, 0, true, 0, 0, 0, 0, 2},
        {"a pack of one", ammoTypes::ammoPack, 1, 0, 0, 0, true, 25, 50, 16, 10, 3},
        {"a kind outside the list", static_cast<ammoTypes>(9), 15, 0, 0, 0, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wc->mm42 = c.mm42;
        wc->bullets = c.bullets;
        wc->shells = c.shells;
        wc->arrows = wc->subGrenades = 0;
        auto* pickup = Item("Rounds", "Ammo", {30, 0, 30})->AddComponent<korvane::AmmoPickup>();
        pickup->ammoType = c.type;
        pickup->ammoCount = c.count;
        pickup->PickAmmo(player);
        // A taken pickup deactivates its own object, so being active means it was refused.
        EXPECT_EQ(pickup->gameObject()->activeSelf(), !c.taken);
        EXPECT_EQ(wc->mm42, c.mm42After);
        EXPECT_EQ(wc->bullets, c.bulletsAfter);
        EXPECT_EQ(wc->shells, c.shellsAfter);
        EXPECT_EQ(wc->arrows, c.arrowsAfter);
        EXPECT_EQ(wc->subGrenades, c.subAfter);
    }
}

// The pickup keeps trying while the player stays beside it: refused at 40 of 40, it goes as soon
// as the counter reads 39, with no new entry made by the test. Only one round fits, so the count
// ends at 40.
TEST_F(PickupsTest, AFullPistolLeavesThePickupUntilARoundIsSpent) {
    wc->mm42 = 40;
    auto* pickup = FromTemplate("Prefabs/Levels/AmmoPickup", {0, 0.2f, 0.3f});
    Frames(3);
    EXPECT_TRUE(pickup->activeSelf());
    wc->mm42 = 39;
    Frames(2);
    EXPECT_FALSE(pickup->activeSelf());
    EXPECT_EQ(wc->mm42, 40);
}

TEST_F(PickupsTest, ACrateOpensAtTheSixthHitAndShowsItsLoot) {
    auto* crate = FromTemplate("Prefabs/Levels/AmmoCrate", {0, 0, 5});
    auto* box = crate->GetComponent<korvane::AmmoBox>();
    engine::GameObject* loot = crate->transform()->Find("Loot")->gameObject();
    EXPECT_FALSE(loot->activeSelf());
    // Counts root objects by name prefix, since instances made from a template carry a suffix
    // after its name.
    auto sparks = [this] {
        int n = 0;
        for (engine::Transform* root : scene().roots()) n += root->gameObject()->name().starts_with("ShieldSparks");
        return n;
    };
    const korvane::DamageParams shot(nullptr, {0, 0.4f, 5}, 1, 25);
    engine::GameObject* hitBox = crate->transform()->Find("DamRec")->gameObject();
    // These five hits go to the child hit box and the sixth to the crate itself, so both routes
    // must feed one counter. Each shot carries 25 damage, yet damageDone reads 5: hits are
    // counted, not damage.
    for (int hit = 0; hit < 5; ++hit) hitBox->SendMessage(korvane::kGetDamage, shot);
    EXPECT_FALSE(box->opened);
    EXPECT_EQ(box->damageDone, 5);
    crate->SendMessage(korvane::kGetDamage, shot);  // an explosion reaches the crate itself
    EXPECT_TRUE(box->opened);
    EXPECT_TRUE(loot->activeSelf());
    // An opened crate has to stop blocking bodies, shots and navigation, so both colliders and the
    // obstacle go off together.
    EXPECT_FALSE(crate->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(hitBox->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(crate->GetComponent<engine::NavMeshObstacle>()->enabled());
    EXPECT_EQ(box->boxAnimation->State(engine::Name("Open")).targetWeight(), 1);
    const auto before = sparks();
    // A seventh hit must change nothing: the spark count stays as it was and damageDone remains 6.
    crate->SendMessage(korvane::kGetDamage, shot);
    EXPECT_EQ(sparks(), before) << "no sparks once open";
    EXPECT_EQ(box->damageDone, 6);
}

TEST_F(PickupsTest, PhoneVolumesFireOnceForThePlayerOnly) {
    auto* objective = Create("Objective")->AddComponent<korvane::AddObjective>();
    objective->objCode = "FINDEXIT";
    auto* smsVolume = Create("Sms");
    auto* smsBox = smsVolume->AddComponent<engine::BoxCollider>();
    smsBox->SetIsTrigger(true);
    auto* sms = smsVolume->AddComponent<korvane::AddSmsTrigger>();
    sms->smsCode = "CALLME";
    engine::Collider* bot = Body("Bot", {20, 1, 20}, kBodyLayer)->GetComponent<engine::Collider>();
    // The bot enters first, while both volumes are still unused; it must neither post to the phone
    // nor use them up.
    objective->OnTriggerEnter(bot);
    sms->OnTriggerEnter(bot);
    EXPECT_TRUE(Phone().empty());
    EXPECT_TRUE(smsBox->enabled());
    // Two entries by the player must leave two lines on the phone, not four. The objective is
    // posted first and the message second, so the message stands on top of the list.
    for (int entry = 0; entry < 2; ++entry) {
        objective->OnTriggerEnter(You());
        sms->OnTriggerEnter(You());
    }
    EXPECT_EQ(Phone(), (std::vector<std::string>{"CALLME", "FINDEXIT"}));
    EXPECT_FALSE(smsBox->enabled());
}

}  // namespace
