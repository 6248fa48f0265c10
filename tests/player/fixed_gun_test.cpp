// The older per-weapon scripts: one table for what they share, then each
// model's own edge.
#include <fmt/format.h>

#include "core/core_messages.h"
#include "engine/audio/audio_source.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"
#include "player/colt_mk5.h"
#include "player/double_gun.h"
#include "player/melee.h"
#include "player/micro_uzi.h"
#include "player/scar_l.h"
#include "player/spas12.h"
#include "support/held_weapon_fixture.h"
#include "support/message_sink.h"

namespace {

using namespace engine;
using namespace korvane;

// Checks the fixed guns by loading them from a known stock, firing at a plate and reading the
// hits, the noise, the ammunition counters and the holster. Gun builds a model by its type name
// and puts it in the player's hand, and kSetup then fills its magazine from the weapon controller.
// The controller's counter includes the rounds in the magazine, so a shot lowers both by one. The
// later cases move the clock with At to probe the gaps between shots and the length of a reload.
class FixedGunTest : public kvtest::HeldWeaponTest {
protected:
    void SetUp() override {
        HeldWeaponTest::SetUp();
        // A stock of 100 under a cap of 200 keeps clamping out of the way, so the reserve is
        // simply 100 minus the magazine.
        wc->maximumBullets = {200, 200, 200};
        wc->mm42 = wc->bullets = wc->shells = 100;
    }
    // The model must be the registered name of a FixedGun type, because the result of Find is
    // dereferenced and the new component is cast without a check.
    FixedGun* Gun(const char* model) {
        GameObject* go = MakeWeapon<Melee>(model)->gameObject();  // the children; the knife goes
        Destroy(go->GetComponent<Melee>());
        auto* gun = static_cast<FixedGun*>(go->AddComponent(*TypeInfo::Find(model)));
        gun->reloadAnimation = Clip("TovanReload", 3.0f);
        // Slot 0 stays empty and the gun is current in slot 1, already in the hand when kSetup
        // arrives.
        wc->weapons = {nullptr, go->transform()};
        wc->currentWeapon = 1;
        go->transform()->SetParent(wc->handTransform.get(), false);
        go->SendMessage(kSetup);
        return gun;
    }
};

TEST_F(FixedGunTest, TheModelsShareOneBehaviourWithTheirOwnNumbers) {
    struct Case {
        const char* model;
        // A pointer to the controller's counter that this model draws from, so one loop can check
        // three kinds of ammunition.
        int WeaponController::*counter;
        int magazine, rays;
        float damage, push, panic, kick;
        bool onBack;
        float holsterZ;
        int renewed;
    };
    const Case cases[] = {
        {"ColtMK5", &WeaponController::mm42, 6, 1, 70, 30, 2, 10, false, 0, 5},
        {"USP", &WeaponController::mm42, 12, 1, 35, 10, 2, 6, false, 0, 8},
        {"MicroUZI", &WeaponController::mm42, 20, 1, 20, 10, 2, 4, false, 0, 8},
        {"ScarL", &WeaponController::bullets, 30, 1, 40, 10, 2, 4, true, 0, 8},
        {"Mp5", &WeaponController::bullets, 30, 1, 20, 10, 2, 3, true, 0, 8},
        {"Tompson", &WeaponController::bullets, 50, 1, 25, 15, 5, 15, true, 0, 8},
        {"DoubleGun", &WeaponController::shells, 2, 7, 50, 30, 30, 30, true, -0.07f, 10},
        {"Spas12", &WeaponController::shells, 8, 7, 20, 20, 15, 20, true, -0.07f, 5},
    };
    // The plate is eight units wide and high at six units away, enough to catch the full spread of
    // seven pellets.
    auto* target = HitBoxAt("Target", {0, 1.5f, 6}, {8, 8, 0.2f});
    auto* bot = Bot({0, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The plate and the bot serve the whole table, so what the previous row left on them is
        // cleared first.
        Hits(target).clear();
        auto& panics = bot->GetComponent<kvtest::NoiseRecorder>()->panics;
        panics.clear();
        FixedGun* gun = Gun(c.model);
        // A USP, for example, takes 12 of the 100 and shows "12/88".
        EXPECT_EQ(gun->bulletsInMag, c.magazine);
        EXPECT_EQ(gun->totalBulletsOfType, 100 - c.magazine);
        EXPECT_EQ(gui->weaponIconTextGui->text(), fmt::format("{}/{}", c.magazine, 100 - c.magazine));
        gun->Fire();
        // Stops here on a mismatch, since the next lines read the first hit.
        ASSERT_EQ(Hits(target).size(), static_cast<std::size_t>(c.rays));
        EXPECT_FLOAT_EQ(Hits(target)[0].damage, c.damage);
        EXPECT_FLOAT_EQ(Hits(target)[0].pushForce, c.push);
        // One shot makes one noise and costs one round, even when it sends out seven rays.
        EXPECT_EQ(panics, std::vector<float>{c.panic});
        EXPECT_EQ(wc->*c.counter, 99);
        EXPECT_EQ(gun->bulletsInMag, c.magazine - 1);
        EXPECT_FLOAT_EQ(motion->upperAmplitude, c.kick);
        EXPECT_TRUE(gun->flash->enabled());
        gun->Disable();
        EXPECT_EQ(gun->transform()->parent(), c.onBack ? wc->backHolder.get() : wc->pistolHolder.get());
        EXPECT_NEAR(gun->transform()->localPosition().z, c.holsterZ, 1e-6f);
        gun->SendMessage(kRenew);
        EXPECT_EQ(gun->bulletsToPickUp, c.renewed);
        // Several rows draw from the same counter, so it goes back to 100 before the next gun
        // loads.
        wc->*c.counter = 100;
        Destroy(gun->gameObject());
        Frames(1);
    }
}

TEST_F(FixedGunTest, TheDoubleGunFiresTwoShellsThenAsksForAReload) {
    // The plate's front face is at 20.9, just past the pellets' reach.
    auto* far = HitBoxAt("Far", {0, 1.5f, 21}, {8, 8, 0.2f});
    FixedGun* gun = Gun("DoubleGun");
    At(10.0);
    gun->Fire();
    At(10.51);
    gun->Fire();
    EXPECT_TRUE(Hits(far).empty());  // pellets reach 20 units at most
    EXPECT_EQ(wc->shells, 98);
    // Both shells of the magazine are gone, so this request spends nothing and starts the reload
    // instead.
    At(11.2);
    gun->Fire();
    EXPECT_EQ(wc->shells, 98);
    EXPECT_TRUE(gun->reloading);
}

TEST_F(FixedGunTest, TwoMicroUziRequestsCloserThanItsGapFireOnce) {
    FixedGun* gun = Gun("MicroUZI");
    At(10.0);
    gun->Fire();
    // Only 0.04 s after the first shot, so the second request is dropped and one round is spent.
    At(10.04);
    gun->Fire();
    EXPECT_EQ(wc->mm42, 99);
}

TEST_F(FixedGunTest, TheScarShowsItsReserveClampedAndGivesItsPickupOnlyBelowTheCap) {
    // The stock of 100 less a magazine of 30 would show 70; the cap brings it down to 50.
    wc->maximumBullets.autoBullets = 50;
    FixedGun* gun = Gun("ScarL");
    gun->UpdateTotalBullets();
    EXPECT_EQ(gun->totalBulletsOfType, 50);

    auto* lying = static_cast<FixedGun*>(Create("ScarL")->AddComponent(*TypeInfo::Find("ScarL")));
    lying->Renew();
    // At the cap the pickup is refused and keeps its 8 rounds. At 30 it is taken whole, giving 38,
    // and is left empty.
    wc->bullets = 50;
    lying->PickAmmo(player);
    EXPECT_EQ(lying->bulletsToPickUp, 8);
    wc->bullets = 30;
    lying->PickAmmo(player);
    EXPECT_EQ(wc->bullets, 38);
    EXPECT_EQ(lying->bulletsToPickUp, 0);
}

TEST_F(FixedGunTest, TheSpasReloadIsRefusedWhenFullAndEndsEarlierWithShellsLoaded) {
    FixedGun* gun = Gun("Spas12");
    // Created after the gun, so the messages sent during setup are not in its list.
    kvtest::SendRecorder sends;
    gun->CheckBullets();  // 8 of 8
    EXPECT_TRUE(sends.names().empty());
    At(20.0);
    gun->Fire();
    gun->CheckBullets();  // 7 left: 1.4 s early on a 3 s clip
    ASSERT_TRUE(gun->reloading);
    // Timed from the moment the gun itself recorded. The 3 s clip less 1.4 s ends at 1.6 s, and
    // the two checks stand 0.01 s on either side.
    const double started = gun->lastRealodTime;
    At(started + 1.59);
    gun->CheckReloading();
    EXPECT_TRUE(gun->reloading);
    At(started + 1.61);
    gun->CheckReloading();
    EXPECT_FALSE(gun->reloading);
    EXPECT_EQ(gun->bulletsInMag, 8);
}

TEST_F(FixedGunTest, TheColtPlaysThePistolShotWhateverItsTemplateNames) {
    auto other = AudioClip::Make("Other", 0.2f);
    FixedGun* gun = Gun("ColtMK5");
    gun->Fire();
    ASSERT_FALSE(wc->sound->calls().empty());
    EXPECT_EQ(wc->sound->calls().back().clip, "PistolShot");
    EXPECT_NE(gun->weaponSound, other.get());
}

TEST_F(FixedGunTest, TheOldKnifeShowsItselfInTheHandAndHidesWhenPutAway) {
    auto* knife = MakeWeapon<Melee>("Knife");
    auto* shown = knife->gameObject()->AddComponent<MeshRenderer>();
    // Hidden beforehand, so that only the setup can have made it visible.
    shown->SetEnabled(false);
    knife->transform()->SetParent(wc->handTransform.get(), false);
    knife->gameObject()->SendMessage(kSetup);
    EXPECT_TRUE(shown->enabled());
    EXPECT_LT(Distance(knife->transform()->localEulerAngles(), Vector3(0, 0, 90)), 1e-3f);
    knife->gameObject()->SendMessage(kDisable);
    EXPECT_FALSE(shown->enabled());
    // Unlike the guns, which move to a holster, the knife stays under the hand and is only hidden.
    EXPECT_EQ(knife->transform()->parent(), wc->handTransform.get());
}

}  // namespace
