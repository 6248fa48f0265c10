// The soldier's animation: its states as registered, locomotion and aimed
// turning from the velocity and the yaw, footsteps, one-shot reactions,
// replaced and extra clips, and the head look after the frame.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemies/ubot_animation.h"
#include "engine/anim/animation.h"
#include "engine/base/random.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "player/sound_manager.h"
#include "support/engine_fixture.h"

namespace {

using engine::AnimationClip;
using engine::Name;
using engine::Vector3;
using korvane::StandartUbotAnimations;
using korvane::UbotAnimation;

// Keeps the head bone in its animated pose each frame, as skinning would.
class HeadPose : public engine::Component {
    KV_COMPONENT(HeadPose, engine::Component)
public:
    engine::Ref<engine::Transform> head;
    // Without this reset the head would keep the rotation the look wrote last frame, and easing
    // back to the animated pose could not be told from staying put.
    void Update() override { head->SetLocalRotation(engine::kIdentity); }
};
KV_REGISTER(HeadPose) {}

// Body builds a rig, its clips and the component under test. Most tests then set the velocity or
// yaw and call Free, Aimed or a reaction directly. Target weights and speeds can be read at once
// after such a call, while actual weights and clip times need frames to pass. The pointers refer
// to the body built last.
class UbotAnimationTest : public kvtest::EngineTest {
protected:
    // A body turned `yaw` degrees from +z with the four bones on their paths
    // and every clip set, except those `without` names.
    UbotAnimation* Body(float yaw = 0, const std::vector<std::string>& without = {}, bool setUp = true) {
        body = Create("Body");
        Yaw(yaw);
        anim = body->AddComponent<engine::Animation>();
        voice = body->AddComponent<korvane::SoundManager>();
        // ManualSetup finds the bones by their place under the body, so both names and nesting
        // matter: metarig, hips, spine, chest, neck, head, with the thighs directly under the
        // hips.
        auto* rig = Create("metarig", body->transform());
        auto* hips = Create("hips", rig->transform());
        hips->transform()->SetLocalPosition({0, 1, 0});
        spine = Create("spine", hips->transform())->transform();
        auto* chest = Create("chest", spine);
        auto* neck = Create("neck", chest->transform());
        head = Create("head", neck->transform())->transform();
        // With the hips at 1 m this puts the head 1.7 m above the ground, a height the head look
        // test depends on.
        head->SetLocalPosition({0, 0.7f, 0});
        lLeg = Create("thigh_L", hips->transform())->transform();
        rLeg = Create("thigh_R", hips->transform())->transform();
        ani = body->AddComponent<UbotAnimation>();
        // The step delay falls from 0.8 at standstill to 0.2 at 6 m/s; at 3 m/s it is halfway,
        // 0.5.
        ani->stepSoundSync.keys = {{0, 0.8f, 0, 0}, {6, 0.2f, 0, 0}};
        StandartUbotAnimations& a = ani->standartAnimations;
        // Paired by index with the names below, so the two lists must keep the same order and
        // length. A swapped pair would put a clip under another clip's name.
        AnimationClip* StandartUbotAnimations::*all[] = {&StandartUbotAnimations::stay,
                                                         &StandartUbotAnimations::walk,
                                                         &StandartUbotAnimations::run,
                                                         &StandartUbotAnimations::aim,
                                                         &StandartUbotAnimations::shoot,
                                                         &StandartUbotAnimations::reload,
                                                         &StandartUbotAnimations::backStab,
                                                         &StandartUbotAnimations::frontStab,
                                                         &StandartUbotAnimations::getHit01,
                                                         &StandartUbotAnimations::getHit02,
                                                         &StandartUbotAnimations::turn,
                                                         &StandartUbotAnimations::tiltLeft,
                                                         &StandartUbotAnimations::tiltRight,
                                                         &StandartUbotAnimations::hearSound,
                                                         &StandartUbotAnimations::turnAroundRight,
                                                         &StandartUbotAnimations::turnAroundLeft,
                                                         &StandartUbotAnimations::runToStop,
                                                         &StandartUbotAnimations::strafe};
        const char* names[] = {"stay",           "walk",      "run",       "aim",       "shoot",
                               "reload",         "backStab",  "frontStab", "getHit01",  "getHit02",
                               "turn",           "tiltLeft",  "tiltRight", "hearSound", "turnAroundRight",
                               "turnAroundLeft", "runToStop", "strafe"};
        for (std::size_t i = 0; i < std::size(all); ++i) {
            if (std::find(without.begin(), without.end(), names[i]) != without.end()) continue;
            // Each clip gets its own length, so a length identifies its clip: turnAroundRight, at
            // index 14, lasts 2.4 s and turnAroundLeft 2.5 s. They are all made looping, so a
            // state that ends up playing once got that mode from the set-up.
            a.*all[i] = Clip(names[i], 1.0f + 0.1f * static_cast<float>(i), engine::WrapMode::Loop);
        }
        if (setUp) ani->ManualSetup();
        return ani;
    }
    // The fixture owns the clip and hands out a plain pointer. That pointer survives later
    // additions, because the list holds owners and not the clips themselves, but it ends when the
    // list is cleared.
    AnimationClip* Clip(const std::string& name, float length, engine::WrapMode wrap = engine::WrapMode::Once) {
        clips.push_back(AnimationClip::Make(name, length, wrap));
        return clips.back().get();
    }
    // A name without a state can be asked for too; the result then answers false to exists().
    engine::AnimationState& S(const char* name) { return anim->State(Name(name)); }
    void Yaw(float degrees) { body->transform()->SetRotation(engine::Euler(0, degrees, 0)); }

    std::vector<std::unique_ptr<AnimationClip>> clips;
    engine::GameObject* body = nullptr;
    engine::Animation* anim = nullptr;
    korvane::SoundManager* voice = nullptr;
    UbotAnimation* ani = nullptr;
    engine::Transform *spine = nullptr, *head = nullptr, *lLeg = nullptr, *rLeg = nullptr;
};

TEST_F(UbotAnimationTest, TheStatesGetTheirLayersSpeedsModesAndBones) {
    // A yaw other than 0 shows that the set-up records the body's present yaw. Starting from 0
    // would make the first update see a 30 degree turn that never happened.
    Body(30);
    struct Case {
        const char* state;
        const char* clip;
        int layer;
    } cases[] = {{"Stay", "stay", 0},
                 {"Walk", "walk", 1},
                 {"Run", "run", 2},
                 {"TurnARight", "turnAroundRight", 1},
                 {"TurnALeft", "turnAroundLeft", 1},
                 {"RunToStop", "runToStop", 4},
                 {"Aim", "aim", 12},
                 {"Shoot", "shoot", 13},
                 {"Reload", "reload", 14},
                 {"BackStab", "backStab", 20},
                 {"FrontStab", "frontStab", 20},
                 {"GetHit0", "getHit01", 15},
                 {"GetHit1", "getHit02", 15},
                 {"Turn", "turn", 14},
                 {"Strafe", "strafe", 3},
                 {"TiltLeft", "tiltLeft", 0},
                 {"TiltRight", "tiltRight", 0},
                 {"HearSound", "hearSound", 11}};
    for (const Case& c : cases) {
        const engine::AnimationState& s = S(c.state);
        ASSERT_TRUE(s.exists()) << c.state;
        EXPECT_EQ(s.clip()->name(), c.clip) << c.state;
        EXPECT_EQ(s.layer(), c.layer) << c.state;
    }
    EXPECT_FLOAT_EQ(S("Aim").speed(), 0.7f);
    EXPECT_EQ(S("Reload").wrapMode(), engine::WrapMode::Once);
    // Reload is mixed from the spine up, so the legs can go on with the gait under it. Turn and
    // Strafe are the reverse: they move the thighs and leave the spine to other states.
    ASSERT_EQ(S("Reload").mixingTransforms().size(), 1u);
    EXPECT_EQ(S("Reload").mixingTransforms()[0].bone.get(), spine);
    for (const char* legs : {"Turn", "Strafe"}) {
        EXPECT_TRUE(S(legs).AffectsBone(lLeg)) << legs;
        EXPECT_TRUE(S(legs).AffectsBone(rLeg)) << legs;
        EXPECT_FALSE(S(legs).AffectsBone(spine)) << legs;
    }
    // The leans are added on top of the pose below, which lets them share layer 0 with Stay
    // without replacing it.
    EXPECT_EQ(S("TiltLeft").blendMode(), engine::AnimationBlendMode::Additive);
    EXPECT_EQ(S("TiltRight").blendMode(), engine::AnimationBlendMode::Additive);
    EXPECT_TRUE(anim->IsPlaying(Name("Stay")));
    EXPECT_NEAR(ani->lastEulerAnglesY, 30, 1e-3);
    EXPECT_EQ(ani->head.get(), head);
    EXPECT_EQ(ani->soundManager.get(), voice);
    // The turn time comes from the right-hand clip, 2.4 s here, and not from the left one's 2.5 s.
    EXPECT_FLOAT_EQ(ani->GetTurnTime(), S("TurnARight").length());
}

TEST_F(UbotAnimationTest, TheSetUpsFindOnlyTheBonesTheyAreAskedTo) {
    // The legacy rig's bones are the caller's; unset ones stay unset.
    Body(0, {}, false);
    // The legacy set-up does not search for bones. With none set, Reload and Strafe get no mixing
    // bones and so are not limited to a part of the body.
    ani->ManualSetupLegacy();
    EXPECT_FALSE(ani->spine);
    EXPECT_FALSE(ani->head);
    EXPECT_TRUE(S("Reload").mixingTransforms().empty());
    EXPECT_TRUE(S("Strafe").mixingTransforms().empty());
    // The standard set-up keeps a designer's bone and fills the rest.
    auto* other = Create("OtherHead", body->transform())->transform();
    ani->head = other;
    // Switched off before the second set-up, so Reload stays without a mixing bone even though the
    // spine is found this time.
    ani->additiveReload = false;
    ani->ManualSetup();
    EXPECT_EQ(ani->head.get(), other);
    EXPECT_EQ(ani->spine.get(), spine);
    EXPECT_TRUE(S("Reload").mixingTransforms().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(UbotAnimationTest, LocomotionBlendsRunWalkAndStrafeFromTheVelocity) {
    struct Case {
        const char* what;
        Vector3 velocity;
        float strafe, strafeSpeed, run, runSpeed, walk, walkSpeed;
        // Running is measured against 3 m/s and walking against 1 m/s. The velocity (1.1, 0, 1.0)
        // has length 1.4866 and runs at 1.4866 / 3 = 0.4955; it points about 42 degrees away from
        // straight right, near enough to strafe. Strafing left plays the same clip backwards,
        // hence the negative speed. Where a gait does not play, its speed is expected to be 1.
        bool steps;
    } cases[] = {
        {"running right", {3, 0, 0}, 1, 1, 1, 1, 0, 1, true},
        {"running left", {-3, 0, 0}, 1, -1, 1, 1, 0, 1, true},
        {"running ahead", {0, 0, 3}, 0, 1, 1, 1, 0, 1, true},
        {"running half speed, just right of 50 degrees",
         {1.1f, 0, 1.0f},
         0.4955f,
         0.4955f,
         0.4955f,
         0.4955f,
         0,
         1,
         true},
        {"walking right", {1, 0, 0}, 1, 1, 0, 1, 1, 1, true},
        {"walking left slowly", {-0.5f, 0, 0}, 0.5f, -0.5f, 0, 1, 1, 0.5f, true},
        {"standing", {0.05f, 0, 0}, 0, 1, 0, 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        // Drops the last row's clips. The body that used them was switched off at the end of its
        // row.
        clips.clear();
        Body();
        ani->horizontalVelocity = c.velocity;
        // Called directly, so the checks read what this one update asked for, before any blending.
        ani->Free();
        EXPECT_NEAR(S("Strafe").targetWeight(), c.strafe, 1e-3) << c.what;
        EXPECT_NEAR(S("Strafe").speed(), c.strafeSpeed, 1e-3) << c.what;
        EXPECT_NEAR(S("Run").targetWeight(), c.run, 1e-3) << c.what;
        EXPECT_NEAR(S("Run").speed(), c.runSpeed, 1e-3) << c.what;
        EXPECT_NEAR(S("Walk").targetWeight(), c.walk, 1e-3) << c.what;
        EXPECT_NEAR(S("Walk").speed(), c.walkSpeed, 1e-3) << c.what;
        EXPECT_EQ(voice->autoplaySteps, c.steps) << c.what;
        if (c.steps) {
            const float speed = engine::Magnitude(c.velocity);
            EXPECT_NEAR(voice->stepDelay, ani->stepSoundSync.Evaluate(speed), 1e-5) << c.what;
            // Step volume grows with speed, up to 3 / 6 = 0.5 in the running rows.
            EXPECT_NEAR(voice->volumeChange, speed / 6, 1e-5) << c.what;
        }
        body->SetActive(false);
    }
}

TEST_F(UbotAnimationTest, StandingStillFadesTheGaitOutWithinAFifthOfASecond) {
    Body();
    ani->horizontalVelocity = {3, 0, 0};
    // Lets the blend really build up: this test reads actual weights, so a fade that never began
    // would prove nothing.
    Frames(30);
    EXPECT_GT(S("Run").weight(), 0.9f);
    ani->horizontalVelocity = {0, 0, 0};
    Seconds(0.2f);
    // One frame past the 0.2 s, so the fade has had its last step before the weights are compared
    // with exactly 0.
    Frames(1);
    for (const char* gait : {"Run", "Walk", "Strafe"}) EXPECT_FLOAT_EQ(S(gait).weight(), 0) << gait;
    EXPECT_FALSE(voice->autoplaySteps);
}

TEST_F(UbotAnimationTest, TheLeanAndTheAimedTurnFollowTheYawAndClampAtTheWrap) {
    struct Case {
        const char* what;
        bool aimed;
        // The yaw difference is taken as it stands and clamped to the range -1 to 1. Walking
        // divides it by 3, so 1.5 degrees lean 0.5; aiming doubles it, so 0.2 degrees give 0.4.
        // From 359 to 1 the plain difference is -358, which clamps to -1, and from 1 to 359 it
        // clamps to 1.
        float speed, from, to, tilt;
    } cases[] = {
        {"walking, a small turn right", false, 1, 10, 11.5f, 0.5f},
        {"walking, a small turn left", false, 1, 10, 8.5f, -0.5f},
        {"walking over the wrap from 359 to 1", false, 1, 359, 1, -1},
        {"turning on the spot leans a little", false, 0.05f, 10, 16, 0.1f},
        {"aimed, a small turn", true, 0, 10, 10.2f, 0.4f},
        {"aimed over the wrap from 1 to 359", true, 0, 1, 359, 1},
    };
    for (const Case& c : cases) {
        clips.clear();
        Body(c.from);
        ani->horizontalVelocity = {0, 0, c.speed};
        // The set-up has already recorded the starting yaw, so the single update below sees
        // exactly the difference between the two.
        Yaw(c.to);
        if (c.aimed) ani->Aimed();
        else ani->Free();
        EXPECT_NEAR(ani->tilt, c.tilt, 1e-3) << c.what;
        EXPECT_NEAR(ani->lastEulerAnglesY, c.to, 1e-3) << c.what;
        if (c.aimed) {
            // The leg turn plays against the sign of the tilt at half its size: a tilt of 0.4
            // gives speed -0.2 and weight 0.4. The body does not lean while aiming.
            EXPECT_NEAR(S("Turn").speed(), -0.5f * c.tilt, 1e-3) << c.what;
            EXPECT_NEAR(S("Turn").targetWeight(), std::fabs(c.tilt), 1e-3) << c.what;
            EXPECT_FLOAT_EQ(S("TiltLeft").targetWeight(), 0) << c.what;
        } else {
            // One tilt value drives both leans with opposite signs, so for 0.5 TiltLeft gets 0.5
            // and TiltRight -0.5. The weight is not cut off at 0.
            EXPECT_NEAR(S("TiltLeft").targetWeight(), c.tilt, 1e-3) << c.what;
            EXPECT_NEAR(S("TiltRight").targetWeight(), -c.tilt, 1e-3) << c.what;
        }
        body->SetActive(false);
    }
}

TEST_F(UbotAnimationTest, WithoutOptionalClipsTheirStatesAreAbsentAndEveryCallGoesOn) {
    Body(0, {"aim", "shoot", "reload", "turn", "strafe", "turnAroundRight"});
    for (const char* state : {"Aim", "Shoot", "Reload", "Turn", "Strafe", "TurnARight"})
        EXPECT_FALSE(S(state).exists()) << state;
    // From here each call that would use a left-out clip is made once, and each must pass quietly,
    // without a warning or an error.
    ani->horizontalVelocity = {3, 0, 0};
    ani->Free();
    ani->AnimateAiming();
    ani->AnimateShoot();
    ani->AnimateReloading();
    ani->AnimateDisaim();
    ani->AnimateTurnAround(1);
    ani->Aimed();
    // With no right-hand turn clip the time is 0, although the left-hand clip is still there.
    EXPECT_FLOAT_EQ(ani->GetTurnTime(), 0);
    EXPECT_NEAR(S("Run").targetWeight(), 1, 1e-4);  // the rest of the gait still plays
    Frames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(UbotAnimationTest, ReactionsCrossFadeIntoTheirStates) {
    Body();
    struct Case {
        const char* what;
        void (UbotAnimation::*call)();
        const char* state;
    } cases[] = {
        {"back stab", &UbotAnimation::AnimateBackStab, "BackStab"},
        {"front stab", &UbotAnimation::AnimateFrontStab, "FrontStab"},
        {"sound", &UbotAnimation::AnimateSoundReaction, "HearSound"},
        {"aiming", &UbotAnimation::AnimateAiming, "Aim"},
        {"shot", &UbotAnimation::AnimateShoot, "Shoot"},
        {"reload", &UbotAnimation::AnimateReloading, "Reload"},
        {"stop from a run", &UbotAnimation::AnimateStoppng, "RunToStop"},
    };
    // Each state is checked right after its own call, before a later reaction can fade it out
    // again.
    for (const Case& c : cases) {
        (ani->*c.call)();
        EXPECT_TRUE(S(c.state).enabled()) << c.what;
        EXPECT_FLOAT_EQ(S(c.state).targetWeight(), 1) << c.what;
    }
    // A stab starts its clip over.
    ani->AnimateBackStab();
    // Moves the clip off its start, so that the time of 0 after the second stab can only come from
    // a restart.
    Frames(5);
    EXPECT_GT(S("BackStab").time(), 0);
    ani->AnimateBackStab();
    EXPECT_FLOAT_EQ(S("BackStab").time(), 0);
    ani->AnimateDisaim();
    EXPECT_FLOAT_EQ(S("Aim").targetWeight(), 0);
    // Put into the aimed state first, so the return to Free below is a real change.
    ani->currentAnimation.Set(ani, &UbotAnimation::Aimed);
    ani->ReviveAnimations();
    EXPECT_EQ(ani->currentAnimation.stateName(), "Free");
    EXPECT_FLOAT_EQ(S("BackStab").targetWeight(), 0);
    EXPECT_FLOAT_EQ(S("FrontStab").targetWeight(), 0);
}

TEST_F(UbotAnimationTest, TurnsAroundBySideAndNotAtAll) {
    Body();
    // The argument's sign picks the side: above 0 turns right, below 0 left, and 0 starts neither.
    // Its size does not matter for the choice, as 2 and -1 show.
    ani->AnimateTurnAround(0);
    EXPECT_FALSE(S("TurnARight").enabled());
    EXPECT_FALSE(S("TurnALeft").enabled());
    ani->AnimateTurnAround(2);
    EXPECT_TRUE(S("TurnARight").enabled());
    ani->AnimateTurnAround(-1);
    EXPECT_TRUE(S("TurnALeft").enabled());
    EXPECT_FLOAT_EQ(S("TurnARight").targetWeight(), 0);  // same layer: faded out
}

TEST_F(UbotAnimationTest, AHitDrawsEitherHitClip) {
    Body();
    // A fixed seed makes the draws the same on each run, so the test cannot fail by chance.
    engine::Random::Seed(7);
    bool first = false, second = false;
    for (int i = 0; i < 40; ++i) {
        ani->AnimateGettingHit();
        // Both hit states share a layer, so a call leaves the full target weight on the clip it
        // drew. The flags gather over the 40 draws.
        first |= S("GetHit0").targetWeight() == 1;
        second |= S("GetHit1").targetWeight() == 1;
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

TEST_F(UbotAnimationTest, ReplacedAndCustomClipsTakeTheirStatesAndLayers) {
    Body();
    AnimationClip* sprint = Clip("Sprint", 0.6f);
    ani->ReplaceAnimation(sprint, Name("Run"));
    EXPECT_EQ(S("Run").clip(), sprint);
    EXPECT_EQ(S("Run").layer(), 2);
    // The same clip again leaves the state as it plays.
    anim->Play(Name("Run"));
    Frames(5);
    // Taken after five frames of playing, so replacing the state with a fresh one would show as a
    // jump back in time.
    const float time = S("Run").time();
    ani->ReplaceAnimation(sprint, Name("Run"));
    EXPECT_FLOAT_EQ(S("Run").time(), time);
    EXPECT_TRUE(S("Run").enabled());
    // A name no state has yet gets the clip on layer 2.
    ani->ReplaceAnimation(sprint, Name("Dash"));
    EXPECT_EQ(S("Dash").layer(), 2);

    AnimationClip* grab = Clip("Grab", 0.9f);
    // The state takes its name from the clip, since the call passes no other.
    ani->AssignCustomAnimation(grab, 30);
    EXPECT_EQ(S("Grab").clip(), grab);
    EXPECT_EQ(S("Grab").layer(), 30);
    // Re-registering the standard states keeps the extra clip.
    ani->AssignAnimations();
    EXPECT_TRUE(S("Grab").exists());
    // Registering again also undoes the replacement: Run goes back from the sprint to the standard
    // clip.
    EXPECT_EQ(S("Run").clip()->name(), "run");

    // A null clip is refused with one error per call, and the state keeps the clip it had.
    ani->ReplaceAnimation(nullptr, Name("Walk"));
    ani->AssignCustomAnimation(nullptr, 16);
    EXPECT_EQ(S("Walk").clip()->name(), "walk");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << log.Dump();
}

TEST_F(UbotAnimationTest, TheHeadLooksAtATargetWithinSeventyDegreesAndEasesBackBeyond) {
    Body();
    // Gives the head a known animated pose, the identity, which the look eases away from and back
    // to.
    body->AddComponent<HeadPose>()->head = head;
    auto* target = Create("Target")->transform();
    target->SetPosition({0, 0, 5});
    const float dt = 1.0f / 60;
    ani->HeadStartPointTo(target);
    // The look starts from the head's present rotation, so the first frame blends from there and
    // does not jump.
    EXPECT_EQ(ani->lastHeadRotation, head->rotation());
    engine::Quaternion last = ani->lastHeadRotation;
    auto aim = [&] {
        // The look aims 1.6 m above the target's origin. With the head at 1.7 m and the target at
        // (0, 0, 5) the direction is (0, -0.1, 5), nearly level. The -90 degree roll turns the
        // result to the head bone's own axes. The lambda reads the target anew on each call, so it
        // follows the moves below.
        const Vector3 look = target->position() + Vector3(0, 1.6f, 0) - head->position();
        return engine::LookRotation(look) * engine::AngleAxis(-90, {0, 0, 1});
    };
    Frames(1, dt);
    // The angle is measured to the target's origin, without the 1.6 m: (0, -1.7, 5) lies about 19
    // degrees off straight ahead, well within 70.
    EXPECT_NEAR(ani->headAngle, engine::Angle(target->position() - head->position(), Vector3(0, 0, 1)), 1e-3);
    // Each frame closes 20 * dt of the gap, a third at 60 frames a second, so after the next 60
    // frames practically nothing is left.
    EXPECT_LT(engine::Angle(head->rotation(), engine::Lerp(last, aim(), 20 * dt)), 0.01f);
    Frames(60, dt);
    EXPECT_LT(engine::Angle(head->rotation(), aim()), 0.1f);

    // Far to the side: from the last written pose back toward the animated one.
    target->SetPosition({5, 0, -1});
    last = ani->lastHeadRotation;
    Frames(1, dt);
    EXPECT_GE(ani->headAngle, 70);
    // The way back is half as fast, 10 * dt or a sixth of the gap per frame. It starts from the
    // rotation last written, not from the pose the animation has just reset, which would make the
    // head snap.
    EXPECT_LT(engine::Angle(head->rotation(), engine::Lerp(last, engine::kIdentity, 10 * dt)), 0.01f);
    Frames(120, dt);
    EXPECT_LT(engine::Angle(head->rotation(), engine::kIdentity), 0.1f);

    // Back in front it turns to the target again; released, the pose is the animation's.
    target->SetPosition({1, 0, 5});
    Frames(60, dt);
    EXPECT_LT(engine::Angle(head->rotation(), aim()), 0.1f);
    // Release does not ease: one frame later the head has exactly the animated pose, because
    // nothing writes over it any more.
    ani->ReleaseHeadTarget();
    Frames(1, dt);
    EXPECT_EQ(head->localRotation(), engine::kIdentity);
}

}  // namespace
