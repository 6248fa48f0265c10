// The automatic trigger, the player's noise, and aiming and throwing hand grenades.
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "player/animation_controller.h"
#include "player/grenade.h"
#include "player/motor_motion_input.h"
#include "player/proto_weapon.h"
#include "support/weapon_fixture.h"

namespace {

// Counts the calls to Fire and has no firing rate of its own, so the number equals how often the
// trigger asked for a shot.
class CountingWeapon : public korvane::ProtoWeapon {
    KV_COMPONENT(CountingWeapon, korvane::ProtoWeapon)
public:
    int fired = 0;
    void Fire() override { ++fired; }
};
KV_REGISTER(CountingWeapon) {}

class TriggerTest : public kvtest::WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        Build();
        // The rig stays where it is: the tests place what the camera holder looks at.
        player->GetComponent<korvane::MotorMotionInput>()->SetEnabled(false);
        // With the motion input disabled the holder keeps this pose: 1.6 above the ground and
        // looking along +z, the line on which the tests place hit boxes and walls.
        holder = korvane::MotorMotionInput::cameraHolder.get();
        holder->SetPositionAndRotation({0, 1.6f, 0}, engine::kIdentity);
        auto* gun = Create("Gun");
        weapon = gun->AddComponent<CountingWeapon>();
        // The counting weapon takes the place of the pistol in slot 1, and selecting the slot
        // again makes it the weapon that the trigger fires.
        wc->weapons[1] = gun->transform();
        wc->SelectWeapon(1);
        psm->aimed = true;
    }
    // Aims for `seconds` at 60 frames a second, as the input controller does each aimed frame.
    void Aim(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so that a product such as 0.15 * 60 landing just
        // under 9 does not lose a frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame) {
            Frames(1);
            wc->AimWeapon();
        }
    }
    kvtest::Target* HitBoxAhead(float distance = 10) {
        return Body("HitBox", holder->position() + engine::Vector3(0, 0, distance), kHitBoxLayer, "Gangster", 0.3f);
    }
    engine::Color Cross() const { return gui->crossGui->color(); }

    engine::Transform* holder = nullptr;
    CountingWeapon* weapon = nullptr;
};

TEST_F(TriggerTest, ANewTargetIsFiredAt02sAfterItComesUnderTheCrosshairThenEveryFrame) {
    Seconds(2);
    wc->trigger = true;
    HitBoxAhead();
    Aim(1.0f / 60);
    EXPECT_EQ(Cross(), engine::Colors::red) << "at once";
    // Nine frames on top of the first make 10, about 0.17 s and still short of 0.2 s. The six that
    // follow make 16, about 0.27 s, so firing must have begun.
    Aim(0.15f);
    EXPECT_EQ(weapon->fired, 0) << "the reaction time";
    Aim(0.1f);
    const int firstShots = weapon->fired;
    EXPECT_GT(firstShots, 0);
    Aim(0.5f);
    EXPECT_EQ(weapon->fired, firstShots + 30) << "every frame while it stays; the weapon paces its shots";
}

TEST_F(TriggerTest, ATargetRegainedWithin08sIsFiredAtAtOnceAndAfterALongerPauseWaitsAgain) {
    Seconds(2);
    wc->trigger = true;
    kvtest::Target* box = HitBoxAhead();
    Aim(0.5f);
    const engine::Vector3 ahead = box->transform()->position();
    struct Case {
        float away;
        bool firedAtOnce;
    };
    // An absence of 0.5 s lies within the 0.8 s window and 1.2 s lies beyond it.
    for (const Case& c : {Case{0.5f, true}, Case{1.2f, false}}) {
        SCOPED_TRACE(c.away);
        box->transform()->SetPosition({20, 0, 0});
        Aim(c.away);
        box->transform()->SetPosition(ahead);
        const int before = weapon->fired;
        // A single frame is far shorter than the 0.2 s reaction time, so a shot here means that
        // the delay was skipped.
        Aim(1.0f / 60);
        EXPECT_EQ(weapon->fired > before, c.firedAtOnce);
        // Long enough for the delayed row to pass its reaction time too, so a following row would
        // start from a target already under fire.
        Aim(0.3f);
    }
}

TEST_F(TriggerTest, WithTheTriggerModeOffTheHeldTouchFiresEveryFrameAtAnything) {
    psm->triggerIsOn = false;
    wc->trigger = true;
    // No hit box is placed at all. Half a second is 30 frames, and with the mode off each of them
    // fires without a target or a reaction time.
    Aim(0.5f);
    EXPECT_EQ(weapon->fired, 30);
}

TEST_F(TriggerTest, AimingByGamepadOrMouseNeverFiresByItself) {
    Seconds(2);
    for (bool mode : {true, false}) {
        psm->triggerIsOn = mode;
        // The held touch is what permits firing. With it off, a hit box straight ahead neither
        // draws a shot nor colours the crosshair, in either mode.
        wc->trigger = false;
        HitBoxAhead();
        Aim(1);
        EXPECT_EQ(weapon->fired, 0);
        EXPECT_EQ(Cross(), engine::Colors::white);
    }
}

TEST_F(TriggerTest, AHitBoxBehindAWallIsNotFiredAtAndTheWallIsNamedInTheLog) {
    Seconds(2);
    wc->trigger = true;
    // The wall stands at z 5, at the height of the view line and halfway to the hit box at z 10.
    // It gets its own name so that the log check can recognise it.
    Wall({0, 1.6f, 5}, {4, 4, 0.2f})->SetName("Concrete");
    HitBoxAhead();
    Aim(0.5f);
    EXPECT_EQ(weapon->fired, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "Concrete"));
    EXPECT_EQ(Cross(), engine::Colors::white) << "the wall itself was met";
}

TEST_F(TriggerTest, NoiseReachesLayer13WithinItsRadiusOncePerCollider) {
    kvtest::Target* nearBody = Body("Near", {0, 0, 4.5f}, kBodyLayer);
    kvtest::Target* farBody = Body("Far", {0, 0, 5.6f}, kBodyLayer);
    kvtest::Target* hitBox = Body("HitBox", {0, 0, 2}, kHitBoxLayer);
    // The radius of 5 takes in the body at 4.5 and leaves out the one at 5.6. The hit box at 2 is
    // well inside, so only its layer can exclude it. The second argument arrives as the panic
    // value.
    wc->LoudSphere(5, 2);
    EXPECT_EQ(nearBody->panics, std::vector<float>{2});
    EXPECT_TRUE(farBody->panics.empty());
    EXPECT_TRUE(hitBox->panics.empty()) << "only living bodies hear";
}

TEST_F(TriggerTest, RunningFasterThan3MetresASecondIsHeardOnceASecondAsFarAsTheSpeed) {
    kvtest::Target* listener = Body("Listener", {0, 0, 4.5f}, kBodyLayer);
    auto* body = player->GetComponent<korvane::AnimationController>();
    body->SetEnabled(false);  // holds the velocity the test sets
    struct Case {
        float speed;
        std::size_t heard;
    };
    // A speed of 3 is not above the threshold. 4 is, but its noise reaches only 4 and the listener
    // stands at 4.5. 5 reaches it, once for each of the three seconds.
    for (const Case& c : {Case{3, 0}, Case{4, 0}, Case{5, 3}}) {
        SCOPED_TRACE(c.speed);
        listener->panics.clear();
        body->horizontalVelocity = {0, 0, c.speed};
        // The extra 0.05 s leaves room for the third noise, which falls close to the 3 s mark.
        Seconds(3.05f);
        EXPECT_EQ(listener->panics.size(), c.heard);
        if (c.heard) {
            EXPECT_EQ(listener->panics.front(), 0.5f);
        }
    }
}

class GrenadeThrowTest : public kvtest::WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        Build();
        // Otherwise the motion input could turn the camera holder away from the view direction
        // that a test has set.
        player->GetComponent<korvane::MotorMotionInput>()->SetEnabled(false);
        holder = korvane::MotorMotionInput::cameraHolder.get();
        model = wc->grenadeTransform->gameObject();
        pistol = wc->weapons[1]->gameObject();
    }
    engine::Transform* holder = nullptr;
    engine::GameObject* model = nullptr;
    engine::GameObject* pistol = nullptr;
};

TEST_F(GrenadeThrowTest, TheImpulseIsTheViewLiftedBy03TimesTen) {
    struct Case {
        engine::Vector3 forward, impulse;
    };
    // The lift is added to the view without normalising the sum: (0, 0, 1) becomes (0, 0.3, 1) and
    // times ten (0, 3, 10), while straight down gives -1 + 0.3 = -0.7 and so (0, -7, 0).
    for (const Case& c : {Case{{0, 0, 1}, {0, 3, 10}}, Case{{0, -1, 0}, {0, -7, 0}}}) {
        // The up vector must not be parallel to the view, so looking straight down uses +z in
        // place of +y.
        holder->SetRotation(
            engine::LookRotation(c.forward, c.forward.y ? engine::Vector3(0, 0, 1) : engine::Vector3(0, 1, 0)));
        wc->grenades = 1;
        wc->ThrowGrenade();
        engine::Rigidbody* body = wc->grenadeScript->thisRigidbody.get();
        // Velocity times mass gives back the impulse whatever the grenade weighs. No frame has run
        // since the throw, so gravity has not changed it yet.
        const engine::Vector3 impulse = body->velocity() * body->mass();
        EXPECT_NEAR(impulse.x, c.impulse.x, 1e-4f);
        EXPECT_NEAR(impulse.y, c.impulse.y, 1e-4f);
        EXPECT_NEAR(impulse.z, c.impulse.z, 1e-4f);
    }
}

TEST_F(GrenadeThrowTest, AThrowShowsTheGrenadeBringsTheWeaponBackAndTheBodyGoesAfter7s) {
    wc->grenades = 1;
    psm->aimed = true;  // the aim starts before the grenade is raised
    wc->AimGrenade();
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(pistol->activeSelf());
    psm->aimed = false;
    // Ending the aim is what throws: the count drops to 0 and grenadeScript then refers to the
    // grenade in flight.
    psm->GrenadeDisaim();
    EXPECT_EQ(wc->grenades, 0);
    engine::Ref<korvane::Grenade> thrown = wc->grenadeScript.get();
    ASSERT_TRUE(thrown);
    // The waits add up from the throw: 0.45 and 0.55 s lie on either side of the weapon's return,
    // 1.55 s is just after the explosion, and 6.95 and 7.15 s lie on either side of the removal.
    Seconds(0.45f);
    EXPECT_FALSE(pistol->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(pistol->activeSelf()) << "0.5 s after the throw";
    EXPECT_FALSE(model->activeSelf());
    Seconds(1.0f);
    EXPECT_FALSE(thrown->grenadeRenderer->enabled()) << "exploded at 1.5 s";
    Seconds(5.4f);
    EXPECT_TRUE(thrown);
    Seconds(0.2f);
    EXPECT_FALSE(thrown) << "gone 7 s after the throw";
}

TEST_F(GrenadeThrowTest, NoGrenadeIsRaisedOrThrownWhileThePlayerIsLocked) {
    wc->grenades = 1;
    psm->lockedState = true;
    wc->AimGrenade();
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(pistol->activeSelf());
    // Called although no grenade was raised, to show that the throw has its own lock check: the
    // count stays at 1 and no grenade is created.
    psm->GrenadeDisaim();
    EXPECT_EQ(wc->grenades, 1);
    EXPECT_EQ(wc->grenadeScript.get(), nullptr);
}

}  // namespace
