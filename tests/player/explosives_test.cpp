// The explosives: the blast's damage and push by distance, their noise and
// warnings, fuses, the trip wire's arming, and the arrow's life.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "player/arena_zil_grenade.h"
#include "player/arrow_bleed.h"
#include "player/grenade.h"
#include "player/launcher_grenade.h"
#include "player/trip_wire.h"
#include "player/zil_grenade.h"
#include "support/weapon_fixture.h"

namespace {

// Sets explosives off among plain target bodies and reads what those bodies received: hits, panic
// and warnings. Spawn creates an explosive without gravity, and Detonate sets it off at once for
// the tests about distance and noise. The timing tests throw or launch it instead and step the
// clock to just before and just after each expected event. Targets are told apart by layer, since
// a blast damages some layers and alerts others. A second fixture adds the player, because arming
// a trip wire goes through the weapon controller.
class ExplosivesTest : public kvtest::WeaponTest {
protected:
    // Returns null, with a failure recorded, if the template does not load. Gravity is switched
    // off so that the explosive does not sink before it goes off.
    engine::GameObject* Spawn(const std::string& path, const engine::Vector3& at) {
        const auto* tmpl = engine::Resources::Load<engine::Template>(path);
        EXPECT_NE(tmpl, nullptr) << path;
        engine::GameObject* go = tmpl ? engine::Instantiate(tmpl, at, engine::kIdentity) : nullptr;
        if (go && go->GetComponent<engine::Rigidbody>()) go->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        return go;
    }
    // Sets the explosive at `path` off at the origin, the way its class does.
    void Detonate(const std::string& path) {
        // The same height as the targets, so a target's x is its distance from the blast.
        engine::GameObject* go = Spawn(path, {0, 1, 0});
        ASSERT_NE(go, nullptr);
        // Gives the components a frame to start before they are told to explode.
        Frames(1);
        // The object's own component decides which call is made; lookups for the other classes
        // give null and are skipped.
        if (auto* g = go->GetComponent<korvane::Grenade>()) g->Explode();
        if (auto* g = go->GetComponent<korvane::ZilGrenade>()) g->Explode();
        if (auto* g = go->GetComponent<korvane::ArenaZilGrenade>()) g->Explode();
        if (auto* g = go->GetComponent<korvane::LauncherGrenade>()) g->Explode();
        if (auto* g = go->GetComponent<korvane::TripWire>()) g->Explode();
    }
};

TEST_F(ExplosivesTest, DamageAndPushFallOffWithDistanceDownTo01m) {
    struct Case {
        const char* explosive;
        float distance;
        int layer;
        float damage, push;  // 0 damage: not in the sphere
    };
    // For the hand grenade damage is 100 / distance and push 10 / distance: 50 and 5 at 2 m, 20
    // and 2 at 5 m. Distances below 0.1 m count as 0.1, so 0 and 0.05 both give 1000 and 100 and
    // nothing is divided by zero. The arena grenade deals 20 / (distance x 0.5), which is 40 at 1
    // m.
    const Case cases[] = {
        {"Prefabs/Weapons/Grenade", 2, kHitBoxLayer, 50, 5},
        {"Prefabs/Weapons/Grenade", 5, kHitBoxLayer, 20, 2},
        {"Prefabs/Weapons/Grenade", 5.1f, kHitBoxLayer, 0, 0},
        {"Prefabs/Weapons/Grenade", 1, 8, 100, 10},  // the thrower himself
        {"Prefabs/Weapons/Grenade", 0, 12, 1000, 100},
        {"Prefabs/Weapons/Grenade", 0.05f, kHitBoxLayer, 1000, 100},
        {"Prefabs/Weapons/Grenade", 1, kBodyLayer, 0, 0},  // not in the mask
        {"Prefabs/Weapons/LauncherGrenade", 1, kHitBoxLayer, 100, 10},
        {"Prefabs/Weapons/ZilGrenade", 1, kHitBoxLayer, 240, 10},
        {"Prefabs/Weapons/ZilGrenade", 3.6f, kHitBoxLayer, 0, 0},
        {"Prefabs/Weapons/ArenaZilGrenade", 1, kHitBoxLayer, 40, 10},
        {"Prefabs/Weapons/ArenaZilGrenade", 3.9f, kHitBoxLayer, 20 / (3.9f * 0.5f), 10 / 3.9f},
        {"Prefabs/Weapons/TripWire", 2, kHitBoxLayer, 100 / 3.0f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.explosive << " at " << c.distance << " m on layer " << c.layer);
        // Removes the previous row's target and explosive, so that a hit can only come from this
        // blast.
        engine::CurrentScene().Clear();
        kvtest::Target* target = Body("Target", {c.distance, 1, 0}, c.layer);
        Detonate(c.explosive);
        if (c.damage == 0) {
            EXPECT_TRUE(target->hits.empty());
            continue;
        }
        ASSERT_EQ(target->hits.size(), 1u);
        const korvane::DamageParams& hit = target->hits[0];
        EXPECT_NEAR(hit.damage, c.damage, 1e-3f);
        EXPECT_NEAR(hit.pushForce, c.push, 1e-4f);
        EXPECT_EQ(hit.hitPoint, target->transform()->position());
        // Both sides are true or false: the source carries a TripWire exactly when the row's
        // template is the trip wire.
        EXPECT_EQ(hit.shootSource->gameObject()->GetComponent<korvane::TripWire>() != nullptr,
                  std::string(c.explosive).ends_with("TripWire"))
            << "the explosive is the source";
    }
}

TEST_F(ExplosivesTest, ThePlayersExplosivesAreHeardTo10mWithPanic20AndTheBossGrenadesNot) {
    struct Case {
        const char* explosive;
        bool heard;
    };
    const Case cases[] = {{"Prefabs/Weapons/Grenade", true},
                          {"Prefabs/Weapons/LauncherGrenade", true},
                          {"Prefabs/Weapons/TripWire", true},
                          {"Prefabs/Weapons/ZilGrenade", false},
                          {"Prefabs/Weapons/ArenaZilGrenade", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.explosive);
        engine::CurrentScene().Clear();
        // The two bodies stand on either side of the 10 m limit.
        kvtest::Target* nearBody = Body("Near", {9.9f, 1, 0}, kBodyLayer);
        kvtest::Target* farBody = Body("Far", {10.2f, 1, 0}, kBodyLayer);
        Detonate(c.explosive);
        // Comparing the whole list also checks that the noise arrives exactly once.
        EXPECT_EQ(nearBody->panics, c.heard ? std::vector<float>{20} : std::vector<float>{});
        EXPECT_TRUE(farBody->panics.empty());
    }
}

TEST_F(ExplosivesTest, AHandGrenadeWarnsSwatSoldiersAt1sAndGoesOffAt15s) {
    // The soldiers stand on the body layer, which the blast does not damage, so a separate hit box
    // shows when it goes off.
    kvtest::Target* swat = Body("Swat", {3, 1, 0}, kBodyLayer, "Swat");
    kvtest::Target* gangster = Body("Gangster", {3, 1, 0.5f}, kBodyLayer, "Gangster");
    kvtest::Target* hitBox = Body("HitBox", {2, 1, 0}, kHitBoxLayer);
    auto* grenade = Spawn("Prefabs/Weapons/Grenade", {0, 1, 0})->GetComponent<korvane::Grenade>();
    grenade->thisRigidbody->SetIsKinematic(true);  // stays where thrown
    grenade->Throw({0, 0, 0});
    // The samples fall at 0.95, 1.05, 1.55 and 1.7 s: around the warning at 1 s, just after the
    // blast at 1.5 s, and once the flash is over.
    Seconds(0.95f);
    EXPECT_EQ(swat->warned, 0);
    Seconds(0.1f);
    EXPECT_EQ(swat->warned, 1);
    EXPECT_EQ(gangster->warned, 0);
    EXPECT_TRUE(hitBox->hits.empty());
    Seconds(0.5f);
    EXPECT_EQ(hitBox->hits.size(), 1u);
    EXPECT_FALSE(grenade->grenadeRenderer->enabled());
    EXPECT_FALSE(grenade->grenadeSpot->gameObject()->activeSelf());
    EXPECT_TRUE(grenade->lightObj->gameObject()->activeSelf()) << "the flash";
    Seconds(0.15f);
    EXPECT_FALSE(grenade->lightObj->gameObject()->activeSelf());
    EXPECT_TRUE(grenade) << "the hand grenade's object stays";
}

TEST_F(ExplosivesTest, ThrowingAgainBeforeTheBlastRestartsTheFuse) {
    kvtest::Target* hitBox = Body("HitBox", {2, 1, 0}, kHitBoxLayer);
    auto* grenade = Spawn("Prefabs/Weapons/Grenade", {0, 1, 0})->GetComponent<korvane::Grenade>();
    grenade->thisRigidbody->SetIsKinematic(true);
    grenade->Throw({0, 0, 0});
    Seconds(1.2f);
    grenade->Throw({0, 0, 0});
    // 1.7 s on the clock: a fuse left running from the first throw would have gone off at 1.5 s.
    Seconds(0.5f);
    EXPECT_TRUE(hitBox->hits.empty()) << "1.7 s after the first throw";
    Seconds(1.1f);
    // The total is 2.8 s and the second fuse ends at 2.7 s. A count of exactly one also shows that
    // the first fuse did not add a blast of its own.
    EXPECT_EQ(hitBox->hits.size(), 1u) << "1.5 s after the second";
}

TEST_F(ExplosivesTest, TheBossGrenadesGoOffAfterTheirFuseAndAreGone2sLater) {
    for (const char* path : {"Prefabs/Weapons/ZilGrenade", "Prefabs/Weapons/ArenaZilGrenade"}) {
        SCOPED_TRACE(path);
        kvtest::Target* hitBox = Body("HitBox", {1, 1, 0}, kHitBoxLayer);
        // The Ref turns false once the object is destroyed, which a raw pointer could not show.
        engine::Ref<engine::GameObject> go = Spawn(path, {0, 1, 0});
        go->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        if (auto* g = go->GetComponent<korvane::ZilGrenade>()) g->Throw({0, 0, 0});
        if (auto* g = go->GetComponent<korvane::ArenaZilGrenade>()) g->Throw({0, 0, 0});
        Seconds(0.95f);
        EXPECT_TRUE(hitBox->hits.empty());
        Seconds(0.1f);
        EXPECT_EQ(hitBox->hits.size(), 1u);
        // 2.95 s after the throw, just before the removal due at 3 s, which is 2 s after the
        // blast.
        Seconds(1.9f);
        EXPECT_TRUE(go);
        Seconds(0.2f);
        EXPECT_FALSE(go);
        engine::CurrentScene().Destroy(hitBox->gameObject());
    }
}

TEST_F(ExplosivesTest, ALauncherGrenadeGoesOffOnceAtItsFirstContactAndIsGone5sLater) {
    engine::Ref<engine::GameObject> shell = Spawn("Prefabs/Weapons/LauncherGrenade", {0, 1, 0});
    kvtest::Target* hitBox = Body("HitBox", {3, 1, 0}, kHitBoxLayer);
    // The wall's near face is at 0.9 m, so a shell flying at 10 m/s reaches it within about 0.1 s.
    // The hit box stands behind the wall and is still damaged.
    Wall({1, 1, 0}, {0.2f, 2, 2});
    shell->GetComponent<engine::Rigidbody>()->SetVelocity({10, 0, 0});
    Seconds(0.5f);
    EXPECT_EQ(hitBox->hits.size(), 1u);
    // With its collider off the shell can make no further contact, and the renderer hides it until
    // it is removed.
    EXPECT_FALSE(shell->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(shell->GetComponent<engine::MeshRenderer>()->enabled());
    Seconds(5);
    EXPECT_FALSE(shell);
    EXPECT_EQ(hitBox->hits.size(), 1u);
}

// Adds the built player and an unarmed wire lying 0.3 m in front of the origin, then runs a frame
// so that the wire has started before a test uses it.
class TripWireTest : public kvtest::WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        Build();
        wire = engine::Instantiate(engine::Resources::Load<engine::Template>("Prefabs/Weapons/TripWire"), {0, 0, 0.3f},
                                   engine::kIdentity)
                   ->GetComponent<korvane::TripWire>();
        Frames(1);
    }
    // A bot hit box carried by a kinematic body, moved into the wire's trigger.
    kvtest::Target* WalkInto(int layer) {
        kvtest::Target* box = Body("Walker", {5, 0.15f, 0.3f}, layer, "Gangster", 0.2f);
        box->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Frames(2);
        box->transform()->SetPosition({0, 0.15f, 0.3f});
        Frames(2);
        return box;
    }
    // Goes through the same steps as the player: Search must offer the wire as the current action,
    // calling that action starts the arming, and the clip has to run out. A failed ASSERT leaves
    // only this helper, and the test carries on.
    void Arm() {
        wc->Search();
        ASSERT_EQ(wc->action.stateName(), "UseAction");
        wc->action();
        Seconds(1.3f);  // the arming clip
    }
    korvane::TripWire* wire = nullptr;
};

TEST_F(TripWireTest, ArmingCostsAGrenadeAndAHitBoxThenSetsItOffAndItCanBeArmedAgain) {
    wc->grenades = 2;
    kvtest::Target* early = WalkInto(kHitBoxLayer);
    EXPECT_TRUE(early->hits.empty()) << "not armed";
    // Takes the walker out of the trigger, so that it is not already standing there when the wire
    // is armed.
    engine::CurrentScene().Destroy(early->gameObject());
    Frames(1);
    Arm();
    EXPECT_TRUE(wire->ready);
    EXPECT_EQ(wc->grenades, 1);
    // The layer changes with the state: 19 while the wire is armed and 10 once it has gone off,
    // when Search can offer it again.
    EXPECT_EQ(wire->gameObject()->layer(), 19);
    // The lock taken for the arming must be released when the clip ends.
    EXPECT_FALSE(psm->lockedState);
    EXPECT_TRUE(wire->GetComponent<engine::MeshRenderer>()->enabled());

    kvtest::Target* player8 = WalkInto(8);
    EXPECT_TRUE(wire->ready) << "the player's own colliders never set it off";
    engine::CurrentScene().Destroy(player8->gameObject());
    kvtest::Target* enemy = WalkInto(kHitBoxLayer);
    EXPECT_FALSE(wire->ready);
    EXPECT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(wire->gameObject()->layer(), 10) << "an item again";
    engine::CurrentScene().Destroy(enemy->gameObject());
    Frames(1);

    wc->Search();
    // Read before arming again: the used wire offers its prompt just as a new one would.
    EXPECT_EQ(gui->messageTextGui->text(), "Set a trip wire");
    Arm();
    EXPECT_TRUE(wire->ready);
    EXPECT_EQ(wc->grenades, 0);
}

TEST_F(TripWireTest, AnArmingRefusedWhileThePlayerIsLockedDoesNotBlockTheWire) {
    wc->grenades = 1;
    psm->lockedState = true;
    wire->StartAction(player->transform());
    // A refused start must leave this flag false, or the wire would count as already being armed
    // when the player tries again.
    EXPECT_FALSE(wire->actionStarted);
    psm->lockedState = false;
    Arm();
    EXPECT_TRUE(wire->ready);
    // The refused attempt cost nothing; only the one that succeeded used the grenade.
    EXPECT_EQ(wc->grenades, 0);
}

TEST_F(ExplosivesTest, AnArrowOutsideAHitBoxNeverBleedsAndIsGoneAfterItsLifeTime) {
    kvtest::Target* crate = Body("Crate", {0, 1, 0}, kHitBoxLayer);
    // The arrow is a child of the crate, as if stuck in it.
    auto* arrowObject = Create("Arrow", crate->transform());
    engine::Ref<korvane::ArrowBleed> arrow = arrowObject->AddComponent<korvane::ArrowBleed>();
    // Steps of 0.5 s keep the long wait short. The arrow is still there at 99.5 s and gone at
    // 100.5 s, so its life ends at about 100 s.
    Seconds(99.5f, 0.5f);
    EXPECT_TRUE(arrow);
    EXPECT_TRUE(crate->hits.empty()) << "the crate takes no direct hit-box call";
    Seconds(1, 0.5f);
    EXPECT_FALSE(arrow);
}

}  // namespace
