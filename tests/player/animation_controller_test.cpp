// The locomotion blends by speed and walking direction, the flinch rule, the
// weapon clips and the spine's turn towards the camera.
#include "engine/anim/animation_clip.h"
#include "player/player_messages.h"
#include "support/player_fixture.h"

namespace {

using namespace engine;
using korvane::AnimationController;
namespace c = korvane::clips;

// Checks which animation clips the controller picks for a given motion, by reading the target
// weight, speed, layer and time of the clip states. The set-up builds the level and runs two
// frames; most tests then call a locomotion routine directly through Run, or change the weapon
// clips or camera mode and look at the result. Target weights show the choice at once, without
// waiting for a fade. The last two tests let time pass instead, because the spine and the neck are
// driven by the frame update.
class BodyTest : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildLevel();
        Frames(2);
    }
    // The velocity is written right before the routine is called, with no frame between them, so
    // nothing can recompute it first.
    void Run(void (AnimationController::*routine)(), const Vector3& velocity) {
        body->horizontalVelocity = velocity;
        (body->*routine)();
    }
};

TEST_F(BodyTest, TheSetUpPutsEveryNamedStateOnItsLayer) {
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << "the template builds cleanly\n"
                                                                             << log.Dump();
    EXPECT_EQ(Clip(c::kGetHit).layer(), 99);
    EXPECT_EQ(Clip(c::kGetHit).blendMode(), AnimationBlendMode::Additive);
    EXPECT_EQ(Clip(c::kTiltLeft).blendMode(), AnimationBlendMode::Additive);
    EXPECT_EQ(Clip(c::kHealthpackInj).layer(), 30);
    EXPECT_TRUE(Clip(c::kHealthpackInj).AffectsBone(body->chest.Get()));
    // The clip moves the chest but not the leg, so walking can go on underneath it.
    EXPECT_FALSE(Clip(c::kHealthpackInj).AffectsBone(player->transform()->Find("metarig/Hips/RightUpLeg")));
    EXPECT_EQ(Clip(c::kFallingToDeath).layer(), 33);
}

TEST_F(BodyTest, FreeRunBlendsStandWalkAndRunBySpeed) {
    struct Case {
        float speed;
        float walk, run;
        // Up to and including 0.1 counts as standing; 1 and 2 walk and 5 runs. The run's target
        // weight goes above 1, so it must not be assumed to stay within 0 to 1.
        bool steps;
    } cases[] = {{0.05f, 0, 0, false}, {0.1f, 0, 0, false}, {1, 1, 0, true}, {2, 1, 0, true}, {5, 0, 1.25f, true}};
    for (const auto& k : cases) {
        Run(&AnimationController::Free, {0, 0, k.speed});
        EXPECT_FLOAT_EQ(Clip(c::kDefaultWalk).targetWeight(), k.walk) << k.speed;
        EXPECT_FLOAT_EQ(Clip(c::kDefaultRun).targetWeight(), k.run) << k.speed;
        EXPECT_EQ(sounds->autoplaySteps, k.steps) << k.speed;
        if (k.steps) {
            EXPECT_FLOAT_EQ(sounds->volumeChange, k.speed / 6) << k.speed;
            EXPECT_FLOAT_EQ(sounds->stepDelay, body->stepSoundSync.Evaluate(k.speed));
        }
    }
    // The loop ends with the case of speed 5, so the run clip still holds the speed set for it.
    EXPECT_FLOAT_EQ(Clip(c::kDefaultRun).speed(), 5.0f / 6);
    Run(&AnimationController::Free, {0, 0, 2});
    EXPECT_FLOAT_EQ(Clip(c::kDefaultWalk).speed(), 1.8f);
}

TEST_F(BodyTest, AimedStrafingPicksClipsByTheAnglesToForwardAndRight) {
    const float s = 1.2f;
    // 0 degrees is +z, 90 is +x and -90 is -x, each scaled to the length s.
    auto dir = [&](float degreesFromForward) {
        float r = glm::radians(degreesFromForward);
        return Vector3(std::sin(r), 0, std::cos(r)) * s;
    };
    struct Case {
        float angle;  // from forward towards the right
        float walk, back, strafe, strafeSpeed;
    } cases[] = {
        {0, 1, 0, 0, 0},   {44, 1, 0, 1, 1},  {45, 0, 0, 1, 1},   {90, 0, 0, 1, 1},
        {121, 0, 1, 1, 1}, {180, 0, 1, 0, 0}, {-90, 0, 0, 1, -1}, {40, 1, 0, 0, 0},
    };
    for (const auto& k : cases) {
        Run(&AnimationController::SideWalks, dir(k.angle));
        EXPECT_FLOAT_EQ(Clip(c::kDefaultWalk).targetWeight(), k.walk) << k.angle;
        EXPECT_FLOAT_EQ(Clip(c::kBackwards).targetWeight(), k.back) << k.angle;
        EXPECT_FLOAT_EQ(Clip(c::kStrafe).targetWeight(), k.strafe) << k.angle;
        if (k.strafe > 0) {
            EXPECT_FLOAT_EQ(Clip(c::kStrafe).speed(), k.strafeSpeed) << k.angle;
        }
        Frames(30);  // let the fades finish before the next case
    }
    // Scales the 1.2 long vector down to a length of 0.2.
    Run(&AnimationController::SideWalks, dir(0) * (0.2f / s));
    EXPECT_FLOAT_EQ(Clip(c::kDefaultWalk).targetWeight(), 0) << "0.2 m/s counts as standing";
    EXPECT_FALSE(sounds->autoplaySteps);
}

TEST_F(BodyTest, TheCloseCameraWalkRunsForwardAndHoldsTheWeaponsAimPose) {
    // The test keeps the owning pointer and passes on only the raw one, so the clip must outlive
    // the checks on it.
    auto aim = AnimationClip::Make("PistolAim", 1);
    psm->CloseCameraMode();
    body->ReplaceAnimations(nullptr, nullptr, nullptr, aim.get(), nullptr, nullptr);
    Run(&AnimationController::NonTriggerWalks, {0, 0, 3});
    EXPECT_FLOAT_EQ(Clip(c::kDefaultRun).targetWeight(), 1);
    // A speed of 3 gives 3 / 6, the same ratio as in the free run.
    EXPECT_FLOAT_EQ(Clip(c::kDefaultRun).speed(), 0.5f);
    EXPECT_FLOAT_EQ(Clip(Name("PistolAim")).targetWeight(), 1);
    EXPECT_EQ(Clip(Name("PistolAim")).layer(), 10);
}

TEST_F(BodyTest, TheFlinchIsSkippedWhileStrafingAimed) {
    // The skipped flinch is tested first: once the clip has been given weight 1, a later check for
    // 0 would prove nothing.
    body->currentAnimation.Set(body, &AnimationController::SideWalks);
    body->AnimateGettingHit();
    EXPECT_FLOAT_EQ(Clip(c::kGetHit).targetWeight(), 0);
    body->currentAnimation.Set(body, &AnimationController::Free);
    body->AnimateGettingHit();
    EXPECT_FLOAT_EQ(Clip(c::kGetHit).targetWeight(), 1);
}

TEST_F(BodyTest, ReinstallingAWeaponRenewsOnlyItsReloadClip) {
    auto stay = AnimationClip::Make("RifleStay", 1);
    auto walk = AnimationClip::Make("RifleWalk", 1);
    auto reload = AnimationClip::Make("RifleReload", 2);
    body->ReplaceAnimations(stay.get(), walk.get(), nullptr, nullptr, nullptr, reload.get());
    EXPECT_EQ(Clip(Name("RifleWalk")).layer(), 5);
    EXPECT_TRUE(Clip(Name("RifleWalk")).AffectsBone(body->shoulderR.Get()));
    EXPECT_FALSE(Clip(Name("RifleWalk")).AffectsBone(body->neck.Get()));
    // The times serve as marks: a state that is kept still shows 0.5 after the second install,
    // while a renewed one is back at 0.
    Clip(Name("RifleWalk")).SetTime(0.5f);
    Clip(Name("RifleReload")).SetTime(1.0f);
    body->ReplaceAnimations(stay.get(), walk.get(), nullptr, nullptr, nullptr, reload.get());
    EXPECT_FLOAT_EQ(Clip(Name("RifleWalk")).time(), 0.5f);
    EXPECT_FLOAT_EQ(Clip(Name("RifleReload")).time(), 0.0f);
}

TEST_F(BodyTest, TheSpineTurnsToTheCameraWithinAQuarterSecond) {
    // Already below 1, because the two frames of the set-up have begun turning the spine away.
    EXPECT_LT(body->spineInfluence, 1.0f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(body->spineInfluence, 0);
    motion->zoomed = true;
    Seconds(0.15f);
    // After 0.15 s of a change that takes at most 0.25 s, more than half is done.
    EXPECT_GT(body->spineInfluence, 0.5f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(body->spineInfluence, 1);
}

TEST_F(BodyTest, FirstPersonShrinksTheNeckEveryFrameAndPutsTheCameraAtTheHead) {
    psm->FPSMode();
    Frames(2);
    EXPECT_EQ(body->neck->localScale(), Vector3(0.0f));
    auto* head = motion->playerHead.Get();
    auto* holder = korvane::MotorMotionInput::cameraHolder.Get();
    // 0.1 to the player's left of the head and 0.05 above it.
    Vector3 expected = head->position() - player->transform()->right() * 0.1f + Vector3(0, 0.05f, 0);
    EXPECT_LT(glm::length(holder->position() - expected), 1e-4f);
    psm->TPSMode();
    // The scale is put back by hand, so the next frame tells whether the shrinking has stopped; it
    // does not show that the mode change restores the neck.
    body->neck->SetLocalScale(Vector3(1.0f));
    Frames(1);
    EXPECT_EQ(body->neck->localScale(), Vector3(1.0f));
}

}  // namespace
