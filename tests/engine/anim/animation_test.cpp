/*
 * Steps a clip player through frames of 1/8 s and checks the weight, time and playing flag of its
 * states after each stretch. Every test starts with three looping clips, Stay and Walk on layer 0
 * and Aim on layer 1, and adds others where it needs them. Calls such as Play, CrossFade and Blend
 * set a state going, and stepping frames moves its time and fade on. The later tests turn to
 * registering clips, bone masks, loading from JSON and the text dump.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/animation.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/transform.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

using animtest::AnimTest;
using animtest::kStep;

// Gives each test its own player, so layers, speeds and masks set in one test do not reach the
// next.
class AnimationTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        anim = Player();
        anim->AddClip(Clip("Stay", 1.0f, WrapMode::Loop));
        anim->AddClip(Clip("Walk", 1.0f, WrapMode::Loop));
        anim->AddClip(Clip("Aim", 2.0f, WrapMode::Loop));
        // Set after AddClip, because a setter on a name without a state is lost. On its own layer,
        // Aim shows whether a call for layer 0 spills over.
        anim->State(Name("Aim")).SetLayer(1);
    }
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, CrossFadeMovesWeightsLinearlyOnOneLayerAndLeavesTheOtherAlone) {
    anim->Play(Name("Stay"));
    anim->Play(Name("Aim"));
    Steps(2);
    // Four steps long. Walk starts at time 0 here, while Stay and Aim are already at 0.25.
    anim->CrossFade(Name("Walk"), 0.5f);

    Steps(2);  // half way
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).weight(), 0.5f);
    EXPECT_FLOAT_EQ(anim->State(Name("Stay")).weight(), 0.5f);
    EXPECT_TRUE(anim->IsPlaying(Name("Stay")));
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).time(), 0.25f);

    Steps(2);  // done: the old state stops and is rewound
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).weight(), 1.0f);
    EXPECT_FALSE(anim->State(Name("Walk")).fading());
    EXPECT_FALSE(anim->IsPlaying(Name("Stay")));
    EXPECT_FLOAT_EQ(anim->State(Name("Stay")).weight(), 0.0f);
    EXPECT_FLOAT_EQ(anim->State(Name("Stay")).time(), 0.0f);

    // Layer 1 played on untouched all along.
    EXPECT_TRUE(anim->IsPlaying(Name("Aim")));
    EXPECT_FLOAT_EQ(anim->State(Name("Aim")).weight(), 1.0f);
    // Two steps before the fade and four during it: 6 * 0.125 = 0.75, with no restart.
    EXPECT_FLOAT_EQ(anim->State(Name("Aim")).time(), 0.75f);
}

TEST_F(AnimationTest, FadeLengthsZeroAndDefault) {
    struct Case {
        float fade;
        int steps;
        float walk, stay;
    };
    // A negative fade selects the overload without a length. One step of 0.125 s into 0.3 s gives
    // Walk about 0.417 and Stay about 0.583.
    const Case cases[] = {
        {0.0f, 0, 1.0f, 0.0f},                            // instant, before any frame
        {-1.0f, 1, 0.125f / 0.3f, 1.0f - 0.125f / 0.3f},  // the default 0.3 s, one frame in
    };
    for (const Case& c : cases) {
        // Clears what the last case left, so Walk fades in from 0 again.
        anim->Stop();
        anim->Play(Name("Stay"));
        if (c.fade < 0) anim->CrossFade(Name("Walk"));
        else anim->CrossFade(Name("Walk"), c.fade);
        Steps(c.steps);
        SCOPED_TRACE(c.fade);
        // Compared with a tolerance because 0.3, unlike the step, is not an exact binary fraction.
        EXPECT_NEAR(anim->State(Name("Walk")).weight(), c.walk, 1e-5);
        EXPECT_NEAR(anim->State(Name("Stay")).weight(), c.stay, 1e-5);
        EXPECT_EQ(anim->IsPlaying(Name("Stay")), c.stay > 0);
    }
}

TEST_F(AnimationTest, PlayStopsItsLayerAndDoesNotRestartAPlayingState) {
    anim->Play(Name("Stay"));
    anim->Play(Name("Aim"));
    Steps(3);
    // Still returns true for a state that is already playing, and the time stays at 3 * 0.125 =
    // 0.375.
    EXPECT_TRUE(anim->Play(Name("Stay")));  // called every frame by a UI bar
    EXPECT_FLOAT_EQ(anim->State(Name("Stay")).time(), 0.375f);

    // Another state of the same layer takes over at full weight without a fade; Stay is rewound as
    // well as stopped, and Aim on layer 1 keeps playing.
    EXPECT_TRUE(anim->Play(Name("Walk")));
    EXPECT_FALSE(anim->IsPlaying(Name("Stay")));
    EXPECT_FLOAT_EQ(anim->State(Name("Stay")).time(), 0.0f);
    EXPECT_TRUE(anim->IsPlaying(Name("Aim")));
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).weight(), 1.0f);
}

TEST_F(AnimationTest, BlendFadesOneStateAndAFadeToZeroStopsAndRewinds) {
    anim->Play(Name("Stay"));
    // Walk is stopped, so it starts at weight 0 and gains 1.25 / 4 = 0.3125 a step, reaching 0.625
    // after two.
    anim->Blend(Name("Walk"), 1.25f, 0.5f);  // weights above 1 are allowed (a run blended by speed)
    EXPECT_TRUE(anim->IsPlaying(Name("Walk")));
    Steps(2);
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).weight(), 0.625f);
    EXPECT_FLOAT_EQ(anim->State(Name("Stay")).weight(), 1.0f);  // a blend touches nothing else
    Steps(2);
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).weight(), 1.25f);

    // Fades down from the present 1.25 over two steps: 0.625 after the first, then 0, where the
    // state stops and its time returns to 0.
    anim->Blend(Name("Walk"), 0.0f, 0.25f);
    Steps(1);
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).weight(), 0.625f);
    EXPECT_TRUE(anim->IsPlaying(Name("Walk")));
    Steps(1);
    EXPECT_FALSE(anim->IsPlaying(Name("Walk")));
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).time(), 0.0f);

    // Blending a stopped state to 0 does not start it.
    anim->Blend(Name("Walk"), 0.0f, 0.25f);
    EXPECT_FALSE(anim->IsPlaying(Name("Walk")));
}

// The locomotion code asks for the same fade every frame; it still ends in
// its time, as a single call would.
TEST_F(AnimationTest, FadeAskedForEveryFrameEndsInItsTime) {
    // One row for each way of asking. Walk is never asked for in the blend-out row, so its
    // expected weight is 0.
    struct Case {
        const char* name;
        void (*ask)(Animation&);
        float walk;
        bool stayPlays;
    };
    const Case cases[] = {
        {"cross-fade", [](Animation& a) { a.CrossFade(Name("Walk"), 0.5f); }, 1.0f, false},
        {"blend in", [](Animation& a) { a.Blend(Name("Walk"), 1.0f, 0.5f); }, 1.0f, true},
        {"blend out", [](Animation& a) { a.Blend(Name("Stay"), 0.0f, 0.5f); }, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anim->Stop();
        anim->Play(Name("Stay"));
        // Four requests and four steps make up the 0.5 s. If each request began a new fade from
        // the current weight, only a quarter of the rest would be covered each time, and Walk
        // would end near 0.68 instead of 1.
        for (int i = 0; i < 4; ++i) {  // 0.5 s
            c.ask(*anim);
            Steps(1);
        }
        EXPECT_FLOAT_EQ(anim->State(Name("Walk")).weight(), c.walk);
        EXPECT_FALSE(anim->State(Name("Walk")).fading());
        EXPECT_EQ(anim->IsPlaying(Name("Stay")), c.stayPlays);
        // A faster request for the same weight still wins.
        anim->Blend(Name("Walk"), 0.5f, 1.0f);
        // The fade in progress has the same target but takes 1 s. Keeping it would leave Walk at
        // 0.9375 after one step when coming from 1, so the shorter request has to replace it.
        anim->Blend(Name("Walk"), 0.5f, 0.125f);
        Steps(1);
        EXPECT_FLOAT_EQ(anim->State(Name("Walk")).weight(), 0.5f);
    }
}

TEST_F(AnimationTest, BlendToZeroAtOnceRewindsSoTheNextCrossFadeRestarts) {
    anim->AddClip(Clip("GetHit", 1.0f, WrapMode::Once));
    anim->State(Name("GetHit")).SetLayer(40);
    anim->CrossFade(Name("GetHit"), 0.125f);
    Steps(3);
    ASSERT_FLOAT_EQ(anim->State(Name("GetHit")).time(), 0.375f);

    // A length of zero acts inside the call: the state is stopped and rewound before any frame
    // runs.
    anim->Blend(Name("GetHit"), 0.0f, 0.0f);
    EXPECT_FALSE(anim->IsPlaying(Name("GetHit")));
    EXPECT_FLOAT_EQ(anim->State(Name("GetHit")).time(), 0.0f);
    // Without the rewind the clip would go on from 0.375 and reach 0.5 here; 0.125 shows it began
    // again. The fade lasts one step, so the weight is already 1.
    anim->CrossFade(Name("GetHit"), 0.125f);
    Steps(1);
    EXPECT_FLOAT_EQ(anim->State(Name("GetHit")).time(), 0.125f);
    EXPECT_FLOAT_EQ(anim->State(Name("GetHit")).weight(), 1.0f);
}

TEST_F(AnimationTest, AdditiveFlinchesFadeAmongThemselvesOverTheBaseLayer) {
    // Both hits share layer 40, away from Walk on layer 0, so starting or stopping a hit leaves
    // the walk at full weight.
    for (const char* hit : {"Hit0", "Hit1"}) {
        anim->AddClip(Clip(hit, 0.5f, WrapMode::Once));
        anim->State(Name(hit)).SetLayer(40);
        anim->State(Name(hit)).SetBlendMode(AnimationBlendMode::Additive);
    }
    anim->Play(Name("Walk"));
    anim->CrossFade(Name("Hit0"), 0.125f);
    Steps(1);
    // Each flinch: every hit clip to 0 at once, then one fades in on the additive layer.
    anim->Blend(Name("Hit0"), 0.0f, 0.0f);
    anim->Blend(Name("Hit1"), 0.0f, 0.0f);
    anim->CrossFade(Name("Hit1"), 0.125f);
    // Checked before the next step, since the blend to 0 must not wait for a frame.
    EXPECT_FALSE(anim->IsPlaying(Name("Hit0")));
    Steps(1);
    EXPECT_EQ(anim->State(Name("Hit1")).blendMode(), AnimationBlendMode::Additive);
    EXPECT_FLOAT_EQ(anim->State(Name("Hit1")).weight(), 1.0f);
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).weight(), 1.0f);
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).time(), 0.25f);

    // With the step above that makes four, the full 0.5 s of Hit1. Walk has had five in all and
    // stands at 0.625.
    Steps(3);  // the flinch plays once and is gone; the walk goes on
    EXPECT_FALSE(anim->IsPlaying(Name("Hit1")));
    EXPECT_TRUE(anim->IsPlaying(Name("Walk")));
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).time(), 0.625f);
}

TEST_F(AnimationTest, OnceStateStopsAtItsEnd) {
    anim->AddClip(Clip("Reload", 0.5f, WrapMode::Loop));
    anim->State(Name("Reload")).SetWrapMode(WrapMode::Once);  // the clip loops; this state plays once
    anim->Play(Name("Reload"));
    Steps(3);
    EXPECT_TRUE(anim->IsPlaying(Name("Reload")));
    // The fourth step reaches 0.5 s, the end of the clip; the state stops and its time goes back
    // to 0 instead of staying at the end.
    Steps(1);
    EXPECT_FALSE(anim->IsPlaying(Name("Reload")));
    EXPECT_FLOAT_EQ(anim->State(Name("Reload")).time(), 0.0f);
    // At speed 1.5 the clip would take about 0.33 s to play, but the reported length stays 0.5.
    anim->State(Name("Reload")).SetSpeed(1.5f);
    EXPECT_FLOAT_EQ(anim->State(Name("Reload")).length(), 0.5f);  // the length is at speed 1
}

TEST_F(AnimationTest, BackwardsStatePlaysFromTheEnd) {
    // The gate's slow close: the opening clip again under a new name, played at -1.
    AnimationClip* open = Clip("BigDoorOpen", 1.0f, WrapMode::Once);
    anim->AddClip(open);
    // Both states use one clip yet keep their own speed and time, so playing this one does not
    // start BigDoorOpen.
    anim->AddClip(anim->GetClip(Name("BigDoorOpen")), Name("BigDoorSlowClose"));
    // The speed goes in before the fade because the start depends on it: a rewound state with
    // negative speed begins at its end, time 1.0, before any step.
    anim->State(Name("BigDoorSlowClose")).SetSpeed(-1.0f);
    anim->CrossFade(Name("BigDoorSlowClose"), 0.25f);
    EXPECT_FLOAT_EQ(anim->State(Name("BigDoorSlowClose")).time(), 1.0f);
    Steps(2);
    EXPECT_FLOAT_EQ(anim->State(Name("BigDoorSlowClose")).normalizedTime(), 0.75f);
    // Seven steps back from 1.0 leave 0.125, so it still plays; the eighth reaches 0 and ends it.
    Steps(5);
    EXPECT_TRUE(anim->IsPlaying(Name("BigDoorSlowClose")));
    Steps(1);
    EXPECT_FALSE(anim->IsPlaying(Name("BigDoorSlowClose")));
    EXPECT_FALSE(anim->IsPlaying(Name("BigDoorOpen")));

    // The closet's doors: set to the end explicitly, then played backwards.
    anim->State(Name("BigDoorOpen")).SetNormalizedTime(1.0f);
    anim->State(Name("BigDoorOpen")).SetSpeed(-1.0f);
    // Starting the state keeps the time set by hand: one step back from 1.0 gives 0.875.
    anim->CrossFade(Name("BigDoorOpen"), 0.125f);
    Steps(1);
    EXPECT_FLOAT_EQ(anim->State(Name("BigDoorOpen")).time(), 0.875f);
}

TEST_F(AnimationTest, MissingStateCallsDoNothing) {
    anim->Play(Name("Stay"));
    Steps(1);
    EXPECT_FALSE(anim->Play(Name("Nope")));
    anim->CrossFade(Name("Nope"), 0.2f);
    anim->Blend(Name("Nope"), 1.0f, 0.2f);
    anim->Rewind(Name("Nope"));
    anim->Stop(Name("Nope"));
    anim->RemoveClip(Name("Nope"));
    // State on an unknown name still returns an object to call, but nothing written to it stays:
    // speed reads 1 and layer 0 below, although 3 and 7 are set here.
    anim->State(Name("Nope")).SetSpeed(3.0f);
    anim->State(Name("Nope")).SetLayer(7);
    anim->State(Name("Nope")).SetWeight(1.0f);
    anim->State(Name("Nope")).SetEnabled(true);

    EXPECT_FALSE(anim->HasState(Name("Nope")));
    // GetState is the lookup that gives null for a missing name, so its result needs a check where
    // State does not.
    EXPECT_EQ(anim->GetState(Name("Nope")), nullptr);
    EXPECT_FALSE(anim->State(Name("Nope")).exists());
    EXPECT_FLOAT_EQ(anim->State(Name("Nope")).length(), 0.0f);
    EXPECT_FLOAT_EQ(anim->State(Name("Nope")).speed(), 1.0f);
    EXPECT_EQ(anim->State(Name("Nope")).layer(), 0);
    EXPECT_FLOAT_EQ(anim->State(Name("Nope")).weight(), 0.0f);
    EXPECT_FALSE(anim->IsPlaying(Name("Nope")));
    EXPECT_EQ(anim->GetClip(Name("Nope")), nullptr);
    // Stay, Walk and Aim from SetUp; none of the calls above registered a new state.
    EXPECT_EQ(anim->GetClipCount(), 3);
    EXPECT_TRUE(anim->IsPlaying(Name("Stay")));
    EXPECT_FLOAT_EQ(anim->State(Name("Stay")).weight(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(AnimationTest, ReAddingOnRevivalReplacesTheStateHarmlessly) {
    AnimationClip* death = Clip("Death", 1.0f, WrapMode::ClampForever);
    anim->AddClip(death);
    // Taken before the revival, to show below whether the pointer outlives the second AddClip.
    AnimationState* held = anim->GetState(Name("Death"));
    anim->State(Name("Death")).SetLayer(20);
    anim->CrossFade(Name("Death"), 0.125f);
    Steps(4);

    // Revival registers every state again.
    for (const char* n : {"Stay", "Walk", "Aim"}) anim->AddClip(anim->GetClip(Name(n)), Name(n));
    // The same name again resets the state instead of adding one, so the count stays at four and
    // the running death clip is stopped and back at time 0.
    anim->AddClip(death);
    anim->State(Name("Death")).SetLayer(20);
    anim->Play(Name("Stay"));

    EXPECT_EQ(anim->GetClipCount(), 4);
    // The state object is reused in place, which is what keeps pointers held by callers usable.
    EXPECT_EQ(anim->GetState(Name("Death")), held);  // a held pointer now reads the fresh state
    EXPECT_FALSE(anim->IsPlaying(Name("Death")));
    EXPECT_FLOAT_EQ(anim->State(Name("Death")).time(), 0.0f);
    EXPECT_EQ(anim->State(Name("Aim")).layer(), 0);  // fresh: the owner sets its layers again
    EXPECT_TRUE(anim->IsPlaying(Name("Stay")));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(AnimationTest, OneClipUnderTwoNamesMakesTwoStates) {
    AnimationClip* pick = Clip("PickBattery", 1.0f, WrapMode::ClampForever);
    anim->AddClip(pick);
    anim->AddClip(pick, Name("hold"));
    // On separate layers, starting hold does not stop PickBattery: it reaches 3 * 0.125 = 0.375
    // while hold is at 0.125.
    anim->State(Name("hold")).SetLayer(49);
    anim->State(Name("PickBattery")).SetLayer(50);
    anim->CrossFade(Name("PickBattery"), 0.0f);
    Steps(2);
    anim->CrossFade(Name("hold"), 0.0f);
    Steps(1);
    EXPECT_EQ(anim->GetClip(Name("hold")), anim->GetClip(Name("PickBattery")));
    EXPECT_FLOAT_EQ(anim->State(Name("PickBattery")).time(), 0.375f);
    EXPECT_FLOAT_EQ(anim->State(Name("hold")).time(), 0.125f);

    // Given the clip itself, removal takes out both states made from it and leaves the three from
    // SetUp.
    anim->RemoveClip(pick);
    EXPECT_FALSE(anim->HasState(Name("hold")));
    EXPECT_FALSE(anim->HasState(Name("PickBattery")));
    EXPECT_EQ(anim->GetClipCount(), 3);
}

TEST_F(AnimationTest, DisabledPlayerAndInactiveObjectDoNotAdvance) {
    anim->Play(Name("Walk"));
    anim->CrossFade(Name("Stay"), 0.5f);
    Steps(1);
    anim->SetEnabled(false);
    // Four steps would be enough to finish the 0.5 s fade, so a weight still at 0.25 proves that
    // fades stop along with time.
    Steps(4);
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).time(), 0.125f);
    EXPECT_FLOAT_EQ(anim->State(Name("Stay")).weight(), 0.25f);
    anim->SetEnabled(true);
    anim->gameObject()->SetActive(false);
    Steps(4);
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).time(), 0.125f);
    anim->gameObject()->SetActive(true);
    // Only the second step that counts: playback and fade go on from where they were held, to 0.25
    // and 0.5.
    Steps(1);
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).time(), 0.25f);
    EXPECT_FLOAT_EQ(anim->State(Name("Stay")).weight(), 0.5f);
}

TEST_F(AnimationTest, RunsOnScaledTime) {
    anim->Play(Name("Walk"));
    Time::SetTimeScale(0.5f);
    // Two steps are 0.25 s, halved by the scale to 0.125 s of clip time.
    Steps(2);
    EXPECT_FLOAT_EQ(anim->State(Name("Walk")).time(), 0.125f);
}

TEST_F(AnimationTest, DefaultClipAndRewindAsTheInterfaceUsesThem) {
    GameObject* bar = Create("LogBar");
    bar->SetActive(false);  // designer fields are set before the creation step
    auto* ui = bar->AddComponent<Animation>();
    ui->clip = Clip("TextFade", 1.0f, WrapMode::ClampForever);
    ui->clips = {Clip("LogBarPopUp", 0.5f)};
    // Activation runs the creation step, which makes a state for the default clip and for each
    // entry of the list.
    bar->SetActive(true);
    EXPECT_TRUE(ui->HasState(Name("TextFade")));
    EXPECT_TRUE(ui->HasState(Name("LogBarPopUp")));
    // Without a name, Play uses the default clip.
    EXPECT_TRUE(ui->Play());
    Steps(3);
    ui->Play();  // the next line: no restart
    EXPECT_FLOAT_EQ(ui->State(Name("TextFade")).time(), 0.375f);
    // Play leaves a running state alone, so starting the text over needs this rewind first; one
    // step later the time is 0.125, not 0.5.
    ui->State(Name("TextFade")).SetNormalizedTime(0.0f);
    ui->Play();
    Steps(1);
    EXPECT_FLOAT_EQ(ui->State(Name("TextFade")).time(), 0.125f);
    EXPECT_TRUE(ui->isPlaying());
    ui->Stop();
    EXPECT_FALSE(ui->isPlaying());
}

TEST_F(AnimationTest, MixingTransformsRestrictAStateToBones) {
    GameObject* hips = Create("Hips");
    GameObject* spine = Create("Spine", hips->transform());
    GameObject* chest = Create("Chest", spine->transform());
    GameObject* legL = Create("LegL", hips->transform());
    GameObject* legR = Create("LegR", hips->transform());

    AnimationState& reload = anim->State(Name("Aim"));
    EXPECT_TRUE(reload.AffectsBone(legL->transform()));  // no mask: the whole body
    // Children are included by default: the mask covers Chest below Spine but not LegL, which
    // hangs from Hips.
    reload.AddMixingTransform(spine->transform());
    // A bone already in the mask is not added twice, so the size stays 1.
    reload.AddMixingTransform(spine->transform());  // again, as re-installing a weapon does
    EXPECT_EQ(reload.mixingTransforms().size(), 1u);
    EXPECT_TRUE(reload.AffectsBone(chest->transform()));
    EXPECT_FALSE(reload.AffectsBone(legL->transform()));

    AnimationState& turn = anim->State(Name("Walk"));
    // With false the mask takes just the named bone, leaving its parent Hips out.
    turn.AddMixingTransform(legL->transform(), false);
    turn.AddMixingTransform(legR->transform(), false);
    EXPECT_TRUE(turn.AffectsBone(legR->transform()));
    EXPECT_FALSE(turn.AffectsBone(hips->transform()));
    // LegL stays in the mask on purpose: with no bones left, the state would affect the whole body
    // again, LegR included.
    turn.RemoveMixingTransform(legR->transform());
    EXPECT_FALSE(turn.AffectsBone(legR->transform()));
}

TEST_F(AnimationTest, ClipsFromResourceFilesAndTemplates) {
    AnimationClip* walk = Resources::Load<AnimationClip>("Anim/Test/Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->name(), "Walk");
    EXPECT_FLOAT_EQ(walk->length(), 1.0f);
    EXPECT_EQ(walk->wrapMode(), WrapMode::Loop);
    ASSERT_EQ(walk->events().size(), 2u);
    EXPECT_EQ(walk->events()[0].method, Name("StepLeft"));  // sorted by time

    // A wrong wrap mode rejects the whole clip with an error, while the faults in Late below only
    // warn and the clip is still returned.
    EXPECT_EQ(Resources::Load<AnimationClip>("Anim/Test/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"wrapMode\" must be Once, Loop, PingPong or ClampForever"))
        << log.Dump();
    AnimationClip* late = Resources::Load<AnimationClip>("Anim/Test/Late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->name(), "Late");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "never fires"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "differs from its file name"));

    auto prefab = Template::FromJson(nlohmann::json::parse(R"({
        "name": "Gate",
        "components": [{"type": "Animation", "fields": {
            "clip": {"name": "BigDoorOpen", "length": 2.5, "wrapMode": "ClampForever",
                     "events": [{"time": 2.5, "method": "Opened", "bool": true}]},
            "clips": ["Anim/Test/Walk", {"name": "BigDoorClose", "length": 1.5}, "Anim/Test/Missing"]}}]
    })"));
    // Two spawns of one template, to compare the clip pointers they end up with.
    GameObject* a = Instantiate(prefab.get(), Vector3(0), kIdentity);
    GameObject* b = Instantiate(prefab.get(), Vector3(0), kIdentity);
    auto* ga = a->GetComponent<Animation>();
    auto* gb = b->GetComponent<Animation>();
    ASSERT_TRUE(ga && gb);
    // The inline default, the Walk resource and the inline BigDoorClose. The missing path is
    // skipped with a warning and does not stop the others from registering.
    EXPECT_EQ(ga->GetClipCount(), 3);
    EXPECT_TRUE(ga->HasState(Name("BigDoorOpen")));
    EXPECT_TRUE(ga->HasState(Name("BigDoorClose")));
    // The same pointer as the direct load above: a path in a template leads to the shared
    // resource, not to a copy.
    EXPECT_EQ(ga->GetClip(Name("Walk")), walk);
    EXPECT_EQ(ga->clip, gb->clip);  // spawns share one inline clip
    EXPECT_EQ(ga->State(Name("BigDoorOpen")).wrapMode(), WrapMode::ClampForever);
    EXPECT_FLOAT_EQ(ga->State(Name("BigDoorClose")).length(), 1.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Anim/Test/Missing"));

    // A copy of a live object keeps the same inline clip.
    GameObject* c = Instantiate(a, Vector3(0), kIdentity);
    EXPECT_EQ(c->GetComponent<Animation>()->clip, ga->clip);
}

TEST_F(AnimationTest, FormatListsEveryState) {
    anim->Play(Name("Stay"));
    anim->CrossFade(Name("Walk"), 0.5f);
    // Half of the 0.5 s fade, hence weight 0.50 on its way to 1.00 and time 0.25 of 1.00 in the
    // text.
    Steps(2);
    const std::string text = FormatAnimation(*anim);
    EXPECT_NE(text.find("Walk playing layer 0 weight 0.50->1.00 time 0.25/1.00 speed 1 Loop Blend"), std::string::npos)
        << text;
    // Stopped states are listed too, so a dump also shows what is registered but idle.
    EXPECT_NE(text.find("Aim stopped layer 1"), std::string::npos) << text;
}

}  // namespace
