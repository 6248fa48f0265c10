// The weapon base: the firing road, the spread, the magazine as a window on
// the controller's counter, the reload timed by the clip, the flash and the
// ammunition a lying weapon gives.
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "player/pw_pistol.h"
#include "player/px4_storm.h"
#include "player/weapon_shot.h"
#include "support/held_weapon_fixture.h"
#include "support/message_sink.h"

namespace {

using namespace engine;
using korvane::ProtoWeapon;
using korvane::PWPistol;

// Puts a pistol through its held and lying states and checks the traces left on the weapon, the
// controller, the player and the sound log. A held weapon takes its magazine from the controller's
// counter, and Fire then lowers both together. With nothing loaded, Fire sends CheckBullets
// instead, which sends Reload if a reserve is there, and CheckReloading later fills the magazine
// and unlocks the player. The tests move the clock with At, for an exact moment, or with Seconds,
// which runs frames so that timed work ends by itself.
class ProtoWeaponTest : public kvtest::HeldWeaponTest {
protected:
    // The counter has to be set before Hold, because holding the weapon splits it into magazine
    // and reserve: 20 becomes 12 loaded and 8 spare, 5 becomes 5 and 0. The reload clip of 1.5 s
    // is what the reload tests measure against.
    PWPistol* Pistol(int counter) {
        wc->mm42 = counter;
        auto* w = Hold(MakeWeapon<PWPistol>("USP Tactical"));
        w->reloadAnimation = Clip("TovanPistolReload", 1.5f);
        w->weaponSound = shotSound.get();
        return w;
    }
    // Filters the controller's sound log down to its one-shots, in the order they were played, so
    // back() is the latest. It returns a copy, which later sounds don't change.
    std::vector<AudioCall> OneShots() const {
        std::vector<AudioCall> out;
        for (const auto& c : wc->sound->calls())
            if (c.kind == AudioCall::Kind::PlayOneShot) out.push_back(c);
        return out;
    }
    // Owned by the fixture; the weapon gets only a raw pointer, so the clip has to live as long as
    // the test does.
    std::unique_ptr<AudioClip> shotSound = AudioClip::Make("PistolShot", 0.4f);
};

TEST_F(ProtoWeaponTest, OneShotTakesTheRoadInOrder) {
    auto* target = HitBoxAt("Head", {0, 1.5f, 10});
    auto* bot = Bot({0, 0, 1});
    wc->overallDamage = 2;
    auto* w = Pistol(20);
    // The bot stands about a metre from the player, well inside this radius, so it must hear the
    // shot.
    w->loudRadius = 5;
    At(3.0);
    kvtest::SendRecorder sends;
    w->Fire();

    // The hit record names the camera as the attacker, tagged as the player's shots.
    ASSERT_EQ(Hits(target).size(), 1u);
    const auto& hit = Hits(target)[0];
    EXPECT_EQ(hit.shootSource.get(), cam);
    EXPECT_EQ(cam->tag(), "MainCamera");
    // The ray stops at the near face of the box, 0.1 in front of its centre at z = 10.
    EXPECT_NEAR(hit.hitPoint.z, 9.9f, 1e-3f);
    EXPECT_FLOAT_EQ(hit.pushForce, 10);
    // The controller's overallDamage multiplies the weapon's own damage: 35 x 2 = 70.
    EXPECT_FLOAT_EQ(hit.damage, 70);
    // Hit first, then the noise at panic 2.
    EXPECT_EQ(sends.names(), (std::vector<std::string>{"GetDamage", "HearSound"}));
    EXPECT_EQ(bot->GetComponent<kvtest::NoiseRecorder>()->panics, std::vector<float>{2});
    EXPECT_FLOAT_EQ(w->lastShotTime, 3.0f);
    ASSERT_EQ(OneShots().size(), 1u);
    EXPECT_EQ(OneShots()[0].clip, "PistolShot");
    EXPECT_FLOAT_EQ(OneShots()[0].volume, 1.0f);
    // Magazine and counter fall together; the reserve stays.
    EXPECT_EQ(w->bulletsInMag, 11);
    EXPECT_EQ(wc->mm42, 19);
    EXPECT_EQ(w->totalBulletsOfType, 8);
    EXPECT_EQ(gui->weaponIconTextGui->text(), "11/8");
    EXPECT_TRUE(w->flash->enabled());
    EXPECT_TRUE(w->muzzleRenderer->enabled());
    EXPECT_TRUE(motion->needCameraShaking);
    EXPECT_FLOAT_EQ(motion->upperAmplitude, 6);
    EXPECT_FLOAT_EQ(motion->upperShakeTime, 0.3f * 0.2f);
}

// The wall's near face at z = 4.9 stops the ray before the hit box at z = 8, yet the magazine
// still goes from 12 to 11.
TEST_F(ProtoWeaponTest, AShotThatStrikesNoHitBoxStillCostsItsBulletNoiseAndKick) {
    Box("Wall", {0, 1.5f, 5}, {4, 4, 0.2f});
    auto* behind = HitBoxAt("Behind", {0, 1.5f, 8});
    auto* w = Pistol(20);
    w->Fire();
    EXPECT_TRUE(Hits(behind).empty());
    EXPECT_EQ(w->bulletsInMag, 11);
    EXPECT_EQ(OneShots().size(), 1u);
    EXPECT_TRUE(motion->needCameraShaking);
}

TEST_F(ProtoWeaponTest, TheRateGateIsStrict) {
    auto* target = HitBoxAt("Head", {0, 1.5f, 10});
    auto* w = Pistol(40);
    // gap after the last shot, whether it fires
    const std::vector<std::tuple<double, bool>> cases = {{0.33, false}, {0.3301, true}, {0.2, false}, {1.0, true}};
    double t = 5.0;
    At(t);
    w->Fire();  // the first shot passes: the last one is at -10
    ASSERT_EQ(Hits(target).size(), 1u);
    for (const auto& [gap, fires] : cases) {
        // Hits pile up on the target over the whole loop, so a shot shows only as growth of the
        // list.
        const std::size_t before = Hits(target).size();
        // Read afresh on each pass, so that a gap counts from the shot time the weapon holds now
        // and not from the first shot at 5.0.
        const double last = w->lastShotTime;
        At(last + gap);
        w->Fire();
        EXPECT_EQ(Hits(target).size() > before, fires) << "gap " << gap;
    }
}

TEST_F(ProtoWeaponTest, AnEmptyMagazineAsksForAReloadBeforeTheRateGateAndMakesNoShot) {
    auto* target = HitBoxAt("Head", {0, 1.5f, 10});
    auto* bot = Bot({0, 0, 1});
    auto* w = Pistol(20);
    w->bulletsInMag = 0;
    // The reserve matters here: without one CheckBullets would refuse and no Reload would be sent.
    w->totalBulletsOfType = 20;
    w->lastShotTime = Time::time();  // the gate would refuse
    kvtest::SendRecorder sends;
    w->Fire();
    EXPECT_TRUE(Hits(target).empty());
    EXPECT_TRUE(bot->GetComponent<kvtest::NoiseRecorder>()->panics.empty());
    EXPECT_TRUE(OneShots().empty());
    // The order shows the chain: Fire sends CheckBullets, and that in turn sends Reload. Since the
    // last shot is set to this very moment, the chain can only start if the empty magazine is
    // looked at before the rate gate.
    EXPECT_EQ(sends.names(), (std::vector<std::string>{"CheckBullets", "Reload"}));
    EXPECT_TRUE(psm->lockedState);
    EXPECT_TRUE(w->reloading);
}

// A counter of 1 gives one loaded round and no reserve. After the shot there is nothing to reload
// from, so the player must not be locked into a reload.
TEST_F(ProtoWeaponTest, TheLastBulletLeavesTheMagazineEmptyAndThePlayerUnlocked) {
    auto* w = Pistol(1);
    w->Fire();
    EXPECT_EQ(w->bulletsInMag, 0);
    EXPECT_FALSE(psm->lockedState);
    EXPECT_FALSE(w->reloading);
}

TEST_F(ProtoWeaponTest, ThePassThroughShotHitsEveryBoxOnItsLineAndAsksForTheReloadAtOnce) {
    Box("Wall", {0, 1.5f, 4}, {4, 4, 0.2f});
    auto* head = HitBoxAt("Head", {0, 1.5f, 8});
    auto* chest = HitBoxAt("Chest", {0, 1.5f, 8.5f});
    wc->mm42 = 2;
    auto* w = Pistol(2);
    w->shootThrough = true;
    // Changed after the weapon was set up, so LoadBullets must split the counter again: 2 rounds
    // become 1 loaded and 1 spare. The shot then empties the magazine while the spare round still
    // allows a reload.
    w->magazineSize = 1;
    w->LoadBullets();
    kvtest::SendRecorder sends;
    w->Fire();
    EXPECT_EQ(Hits(head).size(), 1u);
    EXPECT_EQ(Hits(chest).size(), 1u);
    // Each box gets its own hit point, here the near face of the second one: 8.5 - 0.1. The wall
    // in front stops neither hit.
    EXPECT_NEAR(Hits(chest)[0].hitPoint.z, 8.4f, 1e-3f);
    // Only the last message is checked, because the shot sends its hits and noise ahead of the
    // reload.
    EXPECT_EQ(sends.names().back(), "Reload");
    EXPECT_TRUE(w->reloading);
}

// The spread moves the direction sideways and upwards in the camera's own axes and leaves the
// forward part at 1. Turning the camera and then going back through InverseTransformDirection
// would expose a spread laid along the world axes.
TEST_F(ProtoWeaponTest, TheSpreadIsASquareWithinItsBoundsAndRepeatsUnderASeed) {
    cam->SetRotation(Euler(0, 90, 0));  // looking along +x: right is -z, up is +y
    auto draw = [&](uint64_t seed) {
        Random::Seed(seed);
        std::vector<Vector3> out;
        for (int i = 0; i < 200; ++i) out.push_back(korvane::shot::SpreadDirection(*cam, 0.05f));
        return out;
    };
    const auto first = draw(11);
    float widest = 0;
    for (const Vector3& d : first) {
        const Vector3 local = cam->InverseTransformDirection(d);
        EXPECT_NEAR(local.z, 1.0f, 1e-5f);
        // The small allowance covers rounding in the turn to world space and back.
        EXPECT_LE(std::abs(local.x), 0.05f + 1e-6f);
        EXPECT_LE(std::abs(local.y), 0.05f + 1e-6f);
        widest = std::max({widest, std::abs(local.x), std::abs(local.y)});
    }
    // 200 directions give 400 offsets. If they are drawn evenly, the chance that all stay under
    // nine tenths of the bound is 0.9 to the power of 400, next to nothing.
    EXPECT_GT(widest, 0.045f);  // the draws fill the square
    const auto again = draw(11);
    // Exact equality is meant: the same seed restarts the same sequence, so not even the last bit
    // may differ.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], again[i]);
}

TEST_F(ProtoWeaponTest, TheMagazineIsAWindowOnTheCounter) {
    struct Case {
        int counter, inMagBefore, magazine;
        bool infinite;
        int mag, reserve;
        const char* text;
    };
    // Selecting refills the magazine from the counter at once, without a reload.
    const Case cases[] = {
        {5, 0, 12, false, 5, 0, "5/0"},    {20, 3, 12, false, 12, 8, "12/8"}, {0, 0, 12, false, 0, 0, "0/0"},
        {20, 0, -1, false, 0, 20, "0/20"}, {20, 0, 12, true, 12, 8, "12"},
    };
    for (const Case& c : cases) {
        auto* w = MakeWeapon<PWPistol>("Gun");
        w->magazineSize = c.magazine;
        w->infinite = c.infinite;
        w->bulletsInMag = c.inMagBefore;
        wc->mm42 = c.counter;
        Hold(w);
        EXPECT_EQ(w->bulletsInMag, c.mag) << c.counter;
        EXPECT_EQ(w->totalBulletsOfType, c.reserve) << c.counter;
        EXPECT_EQ(gui->weaponIconTextGui->text(), c.text);
        Destroy(w->gameObject());
    }
}

TEST_F(ProtoWeaponTest, TheReserveShownAfterAnAdditionIsClampedToTheCap) {
    auto* w = Pistol(12);
    wc->mm42 = 80;  // above the pistol cap of 40
    w->UpdateTotalBullets();
    // The loaded rounds come off first and the cap applies to the rest: 80 - 12 = 68, cut to 40.
    // Capping the counter first would give 28.
    EXPECT_EQ(w->totalBulletsOfType, 40);
    wc->mm42 = 4;  // fewer than loaded
    w->UpdateTotalBullets();
    // 4 - 12 would be -8; the reserve stops at zero.
    EXPECT_EQ(w->totalBulletsOfType, 0);
}

TEST_F(ProtoWeaponTest, ReloadIsRefusedWithoutReserveOrWithAFullMagazine) {
    for (int counter : {5, 30}) {
        auto* w = Pistol(counter);  // 5: magazine 5, reserve 0; 30: a full magazine
        kvtest::SendRecorder sends;
        w->CheckBullets();
        // Reload is sent as a message, so an empty record shows that CheckBullets itself refused.
        EXPECT_TRUE(sends.names().empty()) << counter;
        EXPECT_FALSE(psm->lockedState);
        Destroy(w->gameObject());
    }
}

TEST_F(ProtoWeaponTest, TheReloadIsTimedByTheBodyClipAndPlaysTheModelClip) {
    auto* w = Pistol(30);
    w->weaponReloadSound = shotSound.get();
    // Half a second between shots clears the 0.33 s gate, so all four fire and 12 falls to 8.
    for (int i = 0; i < 4; ++i) w->Fire(), At(Time::timeAsDouble() + 0.5);
    ASSERT_EQ(w->bulletsInMag, 8);
    w->CheckBullets();
    ASSERT_TRUE(w->reloading);
    EXPECT_TRUE(psm->lockedState);
    EXPECT_TRUE(w->meshAni->IsPlaying(Name("Reload")));
    // The shot and the reload share one clip in this test; the half volume tells the reload apart
    // from the shots before it.
    EXPECT_FLOAT_EQ(OneShots().back().volume, 0.5f);
    const float started = w->lastRealodTime;
    w->Reload();  // a second one under way is ignored
    EXPECT_FLOAT_EQ(w->lastRealodTime, started);

    At(started + 1.5);  // exactly the clip's length: not yet
    w->CheckReloading();
    EXPECT_TRUE(w->reloading);
    At(started + 1.51);
    w->CheckReloading();
    EXPECT_FALSE(w->reloading);
    EXPECT_FALSE(psm->lockedState);
    EXPECT_EQ(w->bulletsInMag, 12);
    // Four shots took the counter from 30 to 26, and a full magazine of 12 leaves 14.
    EXPECT_EQ(w->totalBulletsOfType, 14);
}

TEST_F(ProtoWeaponTest, AModelWithoutAReloadClipStillReloadsOnTime) {
    wc->mm42 = 30;
    auto* w = Hold(MakeWeapon<PWPistol>("Bare", {0, 0, 3}, false));
    w->reloadAnimation = Clip("TovanPistolReload", 1.0f);
    // Lowered by hand, because a full magazine would leave nothing to reload.
    w->bulletsInMag = 2;
    w->Reload();
    // CheckReloading isn't called here: running the frames past the 1 s clip has to end the reload
    // on its own.
    Seconds(1.1f);
    EXPECT_FALSE(w->reloading);
    EXPECT_EQ(w->bulletsInMag, 12);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(ProtoWeaponTest, TwoFlashesCloseTogetherKeepTheLightOnUntilAfterTheSecond) {
    auto* w = Pistol(30);
    // Steps of 5 ms are finer than the shortest wait below, 15 ms.
    constexpr float dt = 0.005f;
    w->TurnLightOn();
    Seconds(0.03f, dt);
    w->TurnLightOn();
    Seconds(0.04f, dt);  // 0.07 s after the first
    // 0.07 s after the first flash but only 0.04 s after the second. The light is out 0.055 s
    // after the second, so the first flash's own end lies before this point and must not have
    // switched it off.
    EXPECT_TRUE(w->flash->enabled());
    Seconds(0.015f, dt);
    EXPECT_FALSE(w->flash->enabled());
    EXPECT_FALSE(w->muzzleRenderer->enabled());
}

TEST_F(ProtoWeaponTest, SetUpPutsTheWeaponInTheHandAndDisablePutsItInTheHolster) {
    auto* w = Pistol(30);
    EXPECT_EQ(w->transform()->parent(), wc->handTransform.get());
    EXPECT_LT(Distance(w->transform()->localEulerAngles(), Vector3(0, 90, 90)), 1e-3f);
    // In the hand the collider, the spot marker and the ammunition icon all go off.
    EXPECT_FALSE(w->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(w->weaponSpot->gameObject()->activeSelf());
    EXPECT_FALSE(w->ammoIcon->gameObject()->activeSelf());
    // Setting up also hands the weapon's shoot clip to the body, which has to play it.
    EXPECT_EQ(body->shootAnimation, w->shootAnimation);
    w->Disable();
    EXPECT_EQ(w->transform()->parent(), wc->pistolHolder.get());
    EXPECT_LT(Magnitude(w->transform()->localPosition()), 1e-5f);
}

TEST_F(ProtoWeaponTest, ALyingWeaponGivesItsAmmunitionOnlyBelowTheCap) {
    auto* lying = MakeWeapon<PWPistol>("USP Tactical");
    // Renew stocks the weapon with its 8 rounds and shows the ammunition icon.
    lying->Renew();
    EXPECT_TRUE(lying->ammoIcon->gameObject()->activeSelf());
    wc->mm42 = 40;  // at the cap: it stays on the weapon
    lying->PickAmmo(player);
    EXPECT_EQ(lying->bulletsToPickUp, 8);
    EXPECT_EQ(wc->mm42, 40);
    wc->mm42 = 35;  // all 8 go, the controller clamps to the cap
    // This time through the message, which must lead to the same PickAmmo. 35 + 8 = 43 is cut to
    // 40, and the weapon is emptied all the same.
    lying->gameObject()->SendMessage(korvane::kPickAmmo, player);
    EXPECT_EQ(wc->mm42, 40);
    EXPECT_EQ(lying->bulletsToPickUp, 0);
    // Once the ammunition is gone, the icon gives way to the weapon's own marker.
    EXPECT_FALSE(lying->ammoIcon->gameObject()->activeSelf());
    EXPECT_TRUE(lying->weaponSpot->gameObject()->activeSelf());
    lying->PickAmmo(player);  // nothing left
    EXPECT_EQ(wc->mm42, 40);
}

TEST_F(ProtoWeaponTest, AWeaponOutsideThePlayerRefusesSetUpAndFireWithALogLine) {
    auto* w = MakeWeapon<PWPistol>("Loose");
    w->Fire();
    w->Fire();
    // Two refused shots, one line: the warning is given once, not per call.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << log.Dump();
    w->Setup();  // its root has no weapon controller
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
    // Setup has to give up before it touches the parent.
    EXPECT_EQ(w->transform()->parent(), nullptr);
}

}  // namespace
