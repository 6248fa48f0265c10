// The weapon kinds: their counters, caps and holsters, the seven-pellet shot
// and the shotgun's shortened reload, the crossbow's arrow, the launcher's
// projectile, the default pistol that never runs out, and the melee weapon.
#include <nlohmann/json.hpp>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_data.h"
#include "player/launcher_grenade.h"
#include "player/pw_crossbow.h"
#include "player/pw_doublegun.h"
#include "player/pw_melee.h"
#include "player/pw_pistol.h"
#include "player/pw_pump_launcher.h"
#include "player/pw_shotgun.h"
#include "player/pw_smg.h"
#include "player/px4_storm.h"
#include "support/held_weapon_fixture.h"

namespace {

using namespace engine;
using namespace korvane;

// Holds weapons of different kinds against one controller and checks what sets each apart: the
// counter it spends, its holster, the shape of its shot and the length of its reload. Held gives a
// weapon a 4 s reload clip before Hold fills its magazine, and the timing tests reckon from that
// length. The counters start at different values, so spending the wrong one shows up as a wrong
// number. Weapons put away share the back holders, which makes the order of Disable calls matter.
class WeaponKindsTest : public kvtest::HeldWeaponTest {
protected:
    void SetUp() override {
        HeldWeaponTest::SetUp();
        wc->mm42 = 11;
        wc->bullets = 22;
        wc->shells = 13;
        wc->arrows = 14;
        wc->subGrenades = 15;
        // Two kilograms and no gravity keep the launch speed easy to reckon and free of any fall.
        projectile = Template::FromJson(nlohmann::json::parse(R"({"name": "SubGrenade", "components": [
            {"type": "Rigidbody", "fields": {"mass": 2, "useGravity": false}},
            {"type": "SphereCollider", "fields": {"radius": 0.1, "isTrigger": true}}]})"));
    }
    // The clip is set before Hold, and the weapon comes back as its own type, so tests can reach
    // fields the base doesn't have.
    template <class W>
    W* Held(const std::string& name) {
        W* w = MakeWeapon<W>(name);
        w->reloadAnimation = Clip("TovanReload", 4.0f);
        return Hold(w);
    }
    // Owned here, since the launcher keeps only a raw pointer to it.
    std::unique_ptr<Template> projectile;
};

TEST_F(WeaponKindsTest, EachKindReadsAndLowersItsOwnCounterAndHolstersInItsPlace) {
    struct Case {
        const char* kind;
        // A pointer to member, so one loop can read and reset whichever counter the kind uses.
        int WeaponController::*counter;
        int start;
        bool onBack;
    };
    const Case cases[] = {
        {"PWPistol", &WeaponController::mm42, 11, false},
        {"PWSmg", &WeaponController::bullets, 22, true},
        {"PWShotgun", &WeaponController::shells, 13, true},
        {"PWDoublegun", &WeaponController::shells, 13, true},
        {"PWCrossbow", &WeaponController::arrows, 14, true},
        {"PWPumpLauncher", &WeaponController::subGrenades, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GameObject* go = MakeWeapon<PWMelee>(c.kind)->gameObject();  // children only; the melee part goes
        Destroy(go->GetComponent<PWMelee>());
        // The component is made from its type name and cast without a check, so a name added to
        // the table must be that of a ProtoWeapon.
        auto* w = static_cast<ProtoWeapon*>(go->AddComponent(*TypeInfo::Find(c.kind)));
        // Below even the smallest counter, so every kind starts with a full magazine and something
        // in reserve: 11 gives 6 and 5.
        w->magazineSize = 6;
        // The launcher needs a projectile and a starting point before it can fire.
        if (auto* launcher = dynamic_cast<PWPumpLauncher*>(w)) {
            launcher->grenade = projectile.get();
            launcher->starter = cam;
        }
        Hold(w);
        EXPECT_EQ(w->bulletsInMag, 6);
        EXPECT_EQ(w->totalBulletsOfType, c.start - 6);
        w->Fire();
        EXPECT_EQ(wc->*c.counter, c.start - 1);
        // Put back because the shotgun and the double-barrel share the shells, and both rows
        // expect to start at 13.
        wc->*c.counter = c.start;
        w->Disable();
        EXPECT_EQ(w->transform()->parent(), c.onBack ? backA : wc->pistolHolder.get());
        Destroy(go);
        // With the weapon gone and a frame run, the first back holder is free again; otherwise the
        // next long weapon would hang in the second.
        Frames(1);
    }
}

TEST_F(WeaponKindsTest, LongWeaponsTakeTheFirstFreeBackHolderAndTheBackBoneWhenNoneIsFree) {
    auto* first = Held<PWSmg>("Smg");
    first->Disable();
    auto* second = Held<PWShotgun>("Shotgun");
    second->Disable();
    auto* third = Held<PWCrossbow>("Crossbow");
    third->Disable();
    // Looked at only after all three are away, so this also shows that a later weapon doesn't push
    // out an earlier one.
    EXPECT_EQ(first->transform()->parent(), backA);
    EXPECT_EQ(second->transform()->parent(), backB);
    EXPECT_EQ(third->transform()->parent(), wc->backHolder.get());
}

TEST_F(WeaponKindsTest, SevenPelletsOnOneHitBoxAreSevenFullHits) {
    // Four metres wide and high, so that no pellet of the pattern can miss it.
    auto* chest = HitBoxAt("Chest", {0, 1.5f, 6}, {4, 4, 0.2f});
    auto* bot = Bot({0, 0, 1});
    wc->overallDamage = 1.5f;
    auto* gun = Held<PWShotgun>("Shotgun");
    gun->damage = 20;
    gun->pushForce = 25;
    gun->loudRadius = 5;
    gun->Fire();
    ASSERT_EQ(Hits(chest).size(), 7u);
    for (const auto& hit : Hits(chest)) {
        // Each pellet carries the whole damage, 20 x 1.5 = 30; it isn't shared out among the
        // seven.
        EXPECT_FLOAT_EQ(hit.damage, 30);
        EXPECT_FLOAT_EQ(hit.pushForce, 25);
        EXPECT_EQ(hit.shootSource.get(), cam);
    }
    // One noise for the whole volley, not one per pellet.
    EXPECT_EQ(bot->GetComponent<kvtest::NoiseRecorder>()->panics, std::vector<float>{15});
    // The seven pellets cost a single shell.
    EXPECT_EQ(wc->shells, 12);
}

TEST_F(WeaponKindsTest, ThePelletPatternKeepsItsShapeAndARefusedRequestStillDrawsTheNextRadius) {
    auto* gun = Held<PWDoublegun>("Doublegun");
    gun->shootRadius = 30;
    gun->radius = 30;
    gun->disaccuracy = 0.01f;
    gun->Fire();
    // Reads the directions at the time of the call, so the same helper also serves for the shots
    // fired further down.
    const auto local = [&](int i) { return cam->InverseTransformDirection(gun->directions[i]); };
    EXPECT_LE(std::abs(local(0).x), 0.01f + 1e-6f);
    // The first pellet is an ordinary spread direction with a forward part of 1. The other six
    // have the radius as their forward part, so a larger radius narrows the pattern: 0.4 up at 30
    // ahead is a slope of about 0.013.
    EXPECT_NEAR(local(0).z, 1, 1e-5f);
    EXPECT_GE(local(1).y, 0.01f - 1e-6f);
    EXPECT_LE(local(2).y, -0.01f + 1e-6f);
    for (int i = 3; i < 7; ++i) EXPECT_NEAR(std::abs(local(i).y), 0.4f, 1e-5f);
    for (int i = 1; i < 7; ++i) EXPECT_NEAR(local(i).z, 30, 1e-4f);

    std::vector<int> drawn;
    for (int i = 0; i < 40; ++i) {
        gun->Fire();  // the rate gate refuses: same game time
        drawn.push_back(gun->radius);
        EXPECT_GE(gun->radius, 27);
        EXPECT_LE(gun->radius, 32);
    }
    // The draws run from 3 below shootRadius to 2 above it, six whole numbers. Drawn evenly, 40
    // tries miss a given one of them less than once in a thousand runs.
    EXPECT_EQ(*std::min_element(drawn.begin(), drawn.end()), 27);
    EXPECT_EQ(*std::max_element(drawn.begin(), drawn.end()), 32);
    // Has to be read before Fire, which shapes the pellets with the radius at hand and then draws
    // another. The directions are laid out anew even though the gate still refuses the shot.
    const int next = gun->radius;
    gun->Fire();
    for (int i = 1; i < 7; ++i) EXPECT_NEAR(local(i).z, static_cast<float>(next), 1e-4f);
}

TEST_F(WeaponKindsTest, TheShotgunReloadEndsEarlierForEveryLoadedShell) {
    struct Case {
        int loaded;
        double endsAfter;
    };
    // Each loaded shell takes 0.2 s off the clip: 4 - 5 x 0.2 = 3. The reload never falls below 1
    // s, so 20 shells, which would bring it to zero, end no sooner than 15.
    const Case cases[] = {{5, 3.0}, {0, 4.0}, {15, 1.0}, {20, 1.0}};  // the clip is 4 s
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        wc->shells = 20;
        auto* gun = Held<PWShotgun>("Shotgun");
        // Large enough that even 20 loaded shells don't fill it.
        gun->magazineSize = 30;
        gun->bulletsInMag = c.loaded;
        At(10.0);
        gun->Reload();
        EXPECT_FALSE(gun->meshAni->IsPlaying(Name("Reload")));  // the model plays no clip
        At(10.0 + c.endsAfter);
        gun->CheckReloading();
        // At the very end of the time the reload still runs; it takes a moment more to finish.
        EXPECT_TRUE(gun->reloading);
        At(10.0 + c.endsAfter + 0.01);
        gun->CheckReloading();
        EXPECT_FALSE(gun->reloading);
        Destroy(gun->gameObject());
    }
}

TEST_F(WeaponKindsTest, TheDoubleBarrelReloadsOverTheWholeClipWithTheModelClip) {
    auto* gun = Held<PWDoublegun>("Doublegun");
    gun->bulletsInMag = 1;
    At(10.0);
    gun->Reload();
    EXPECT_TRUE(gun->meshAni->IsPlaying(Name("Reload")));
    // With one shell loaded, the shotgun's rule would have ended this at 3.8 s. Still reloading at
    // 3.9 s shows that the double-barrel doesn't use it.
    At(13.9);
    gun->CheckReloading();
    EXPECT_TRUE(gun->reloading);
    At(14.01);
    gun->CheckReloading();
    EXPECT_FALSE(gun->reloading);
}

TEST_F(WeaponKindsTest, ACrossbowBoltLeavesAnArrowInWhateverItStrikes) {
    auto arrowTemplate = Template::FromJson(nlohmann::json::parse(R"({"name": "Arrow"})"));
    auto* crossbow = Held<PWCrossbow>("Crossbow");
    crossbow->arrow = arrowTemplate.get();
    auto* wall = Box("Wall", {0, 1.5f, 5}, {4, 4, 0.2f});
    crossbow->Fire();
    ASSERT_EQ(wall->transform()->childCount(), 1);
    Transform* stuck = wall->transform()->GetChild(0);
    // The arrow sits where the ray met the wall, on its near face, as a child of the wall and with
    // the crossbow's rotation.
    EXPECT_NEAR(stuck->position().z, 4.9f, 1e-3f);
    EXPECT_LT(Angle(stuck->rotation(), crossbow->transform()->rotation()), 1e-2f);
    EXPECT_FALSE(crossbow->flash->enabled());  // no muzzle flash

    // The wall has to go before the second shot, or it would stop the ray short of the head.
    Destroy(wall);
    auto* head = HitBoxAt("Head", {0, 1.5f, 8});
    Frames(1);
    // Well past the last shot, so the rate gate lets the second one through.
    At(Time::timeAsDouble() + 1);
    crossbow->Fire();
    EXPECT_EQ(head->transform()->childCount(), 1);
    ASSERT_EQ(Hits(head).size(), 1u);
    // Two bolts from 14: the one in the wall cost an arrow as well.
    EXPECT_EQ(wc->arrows, 12);
}

TEST_F(WeaponKindsTest, AnEmptyCrossbowAsksForAReloadAndPlaysNoShootClip) {
    auto* crossbow = Held<PWCrossbow>("Crossbow");
    crossbow->bulletsInMag = 0;
    crossbow->Fire();
    EXPECT_FALSE(crossbow->meshAni->IsPlaying(Name("Shoot")));
    EXPECT_TRUE(crossbow->reloading);
    // Loaded by hand while the reload is still under way, to show that the clip depends on a
    // loaded magazine and not on whether a shot goes off.
    crossbow->bulletsInMag = 1;
    crossbow->lastShotTime = Time::time();  // refused by the gate, the clip still plays
    crossbow->Fire();
    EXPECT_TRUE(crossbow->meshAni->IsPlaying(Name("Shoot")));
}

TEST_F(WeaponKindsTest, TheLauncherThrowsItsProjectileFromTheStarterWithNoRay) {
    auto* head = HitBoxAt("Head", {0, 1.5f, 8});
    auto* starter = Create("Starter");
    starter->transform()->SetPosition({0.2f, 1.4f, 0.5f});
    // The camera turns to +x while the starter still faces +z. The projectile must take its place
    // from the starter but not its direction.
    cam->SetRotation(Euler(0, 90, 0));
    auto* launcher = Held<PWPumpLauncher>("Launcher");
    launcher->grenade = projectile.get();
    launcher->starter = starter->transform();
    launcher->Fire();
    GameObject* flying = GameObject::Find("SubGrenade(Clone)");
    ASSERT_NE(flying, nullptr);
    EXPECT_LT(Distance(flying->transform()->position(), Vector3(0.2f, 1.4f, 0.5f)), 1e-4f);
    // An impulse of forward x 4 on a 2 kg body.
    EXPECT_LT(Distance(flying->GetComponent<Rigidbody>()->velocity(), Vector3(2, 0, 0)), 1e-3f);
    EXPECT_TRUE(Hits(head).empty());
    EXPECT_EQ(wc->subGrenades, 14);
}

TEST_F(WeaponKindsTest, TheGamesLauncherGrenadeLeavesWithItsImpulse) {
    auto* launcher = Held<PWPumpLauncher>("Launcher");
    launcher->grenade = Resources::Load<Template>("Prefabs/Weapons/LauncherGrenade");
    // Stops the test here if the prefab can't be loaded, since everything below needs it.
    ASSERT_NE(launcher->grenade, nullptr);
    launcher->starter = cam;
    launcher->Fire();
    GameObject* flying = GameObject::Find("LauncherGrenade(Clone)");
    ASSERT_NE(flying, nullptr);
    EXPECT_NE(flying->GetComponent<LauncherGrenade>(), nullptr);
    const Vector3 v = flying->GetComponent<Rigidbody>()->velocity();
    // The prefab sets its own mass, so the expected speed is worked out from it: the same impulse
    // of 4 divided by that mass.
    EXPECT_NEAR(v.z, 4 / flying->GetComponent<Rigidbody>()->mass(), 1e-3f);
}

TEST_F(WeaponKindsTest, AProjectileWithoutARigidBodyIsRefusedWithAnError) {
    auto bare = Template::FromJson(nlohmann::json::parse(R"({"name": "Bare"})"));
    auto* launcher = Held<PWPumpLauncher>("Launcher");
    launcher->grenade = bare.get();
    launcher->starter = cam;
    launcher->Fire();
    // Gives the refused projectile a frame to disappear before the search by name.
    Frames(1);
    EXPECT_EQ(GameObject::Find("Bare(Clone)"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
}

TEST_F(WeaponKindsTest, TheDefaultPistolNeverRunsOut) {
    auto* pistol = Held<PX4Storm>("Pistol");
    pistol->infinite = true;
    // No gap between shots, so only the reload can hold one back.
    pistol->fireRate = 0;
    // Its ammunition count stands in for a counter, and the 12 loaded rounds come off it. Setting
    // up leaves the reserve uncapped.
    EXPECT_EQ(pistol->totalBulletsOfType, 16777215 - 12);
    for (int i = 0; i < 30; ++i) {
        At(20.0 + 5 * i);  // longer than the 4 s reload
        // Thirty shots from a magazine of 12 need reloads on the way, and one under way must be
        // finished before the next Fire.
        if (pistol->reloading) pistol->CheckReloading();
        pistol->Fire();
    }
    EXPECT_EQ(pistol->GetAmmoCount(), 16777215);
    // The other pistols' counter is never touched.
    EXPECT_EQ(wc->mm42, 11);
    pistol->Setup();
    EXPECT_EQ(pistol->bulletsInMag, 12);
    pistol->UpdateTotalBullets();
    // Only UpdateTotalBullets applies the cap, here 99.
    EXPECT_EQ(pistol->totalBulletsOfType, 99);
    EXPECT_EQ(gui->weaponIconTextGui->text(), "12");
    pistol->Disable();
    EXPECT_EQ(pistol->transform()->parent(), wc->defaultPistolHolder.get());
}

TEST_F(WeaponKindsTest, PickupsFromLyingKindsFollowTheirCountersAndCaps) {
    struct Case {
        const char* kind;
        int WeaponController::*counter;
        int before, after;
    };
    const Case cases[] = {
        {"PX4Storm", &WeaponController::mm42, 11, 11},               // always above its cap
        {"PWCrossbow", &WeaponController::arrows, 95, 103},          // 99 bounds only the test
        {"PWPumpLauncher", &WeaponController::subGrenades, 99, 99},  // at the cap
        {"PWSmg", &WeaponController::bullets, 45, 50},               // the controller clamps
        {"PWShotgun", &WeaponController::shells, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A bare object without the parts MakeWeapon adds, so Renew and the pickup must manage
        // without icon or marker.
        auto* go = Create(c.kind);
        auto* w = static_cast<ProtoWeapon*>(go->AddComponent(*TypeInfo::Find(c.kind)));
        // Stocks the weapon first; without this there would be nothing to hand over.
        w->Renew();
        wc->*c.counter = c.before;
        go->SendMessage(kPickAmmo, player);
        EXPECT_EQ(wc->*c.counter, c.after);
    }
}

TEST_F(WeaponKindsTest, TheMeleeWeaponOnlySitsInTheHand) {
    auto* knife = MakeWeapon<PWMelee>("Knife");
    knife->transform()->SetParent(wc->handTransform.get(), false);
    // Moved off centre on purpose, so that the zero position below is the work of Setup.
    knife->transform()->SetLocalPosition({1, 1, 1});
    knife->Setup();
    EXPECT_EQ(knife->transform()->parent(), wc->handTransform.get());
    EXPECT_LT(Magnitude(knife->transform()->localPosition()), 1e-5f);
    EXPECT_LT(Distance(knife->transform()->localEulerAngles(), Vector3(0, 0, 90)), 1e-3f);
    // Unlike the firearms, it keeps its collider on in the hand.
    EXPECT_TRUE(knife->GetComponent<Collider>()->enabled());
    auto* head = HitBoxAt("Head", {0, 1.5f, 8});
    knife->Fire();
    // Neither call may do anything: the knife stays in the hand, the head takes no hit and no
    // warning is logged.
    knife->Disable();
    EXPECT_EQ(knife->transform()->parent(), wc->handTransform.get());
    EXPECT_TRUE(Hits(head).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
}

}  // namespace
