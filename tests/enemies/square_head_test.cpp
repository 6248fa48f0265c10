// The square-head from its template: its calm cycle and turn, the startle and
// hit rules, the pursuit with its tag, the blow, the knife and its death.
#include <gtest/gtest.h>

#include "core/core_messages.h"
#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/square_head.h"
#include "engine/base/random.h"
#include "engine/math/vector.h"
#include "engine/resources/resources.h"
#include "player/player_messages.h"
#include "support/creature_fixture.h"

namespace {

using korvane::SoundParemeters;
using korvane::SquareHead;

// The tests drive the creature through the same messages the game sends, noise, hit, stab and
// revive, or call one of its steps directly. They then read its state name, tag, clip weights and
// played sounds. Where a drawn time or speed would make a result uncertain, the test overwrites
// the field after Ready.
class SquareHeadTest : public kvtest::CreatureTest {
protected:
    // The player stands far beyond the creature's reach unless a test moves it.
    void SetUp() override {
        CreatureTest::SetUp();
        BuildCreatureLevel({25, 0, 25});
    }
    SquareHead* Ready(const engine::Vector3& at = {0, 0, 0}, float yaw = 0) {
        SquareHead* sh = MakeSquareHead(at, yaw);
        Frames(1);  // its start step: clips and the first idle
        return sh;
    }
    // The source is a parameter because the creature treats a noise of its own differently from
    // another's.
    void Noise(SquareHead* sh, engine::Transform* source, float panic) {
        sh->gameObject()->SendMessage(korvane::kHearSound, SoundParemeters(source, panic));
    }
    void Hit(SquareHead* sh, engine::Transform* attacker) { sh->gameObject()->SendMessage(korvane::kGetHit, attacker); }
    engine::AudioSource* Voice(SquareHead* sh) { return sh->audioSrc.TryGet(); }
};

TEST_F(SquareHeadTest, IsBornCalmAndInactiveWithDrawnSpeedsAndTheNearestGroup) {
    // The group has to stand before the creature is made, since the choice is already done when
    // Ready returns. It lies 1 m from the creature's place.
    engine::GameObject* near = Patrol({6, 0, 0}, {{1, 0, 1}});
    SquareHead* sh = Ready({5, 0, 0});
    EXPECT_EQ(StateOf(sh), "IdlingProcess");
    EXPECT_EQ(sh->gameObject()->tag(), "EveryonesEnemyInactive");
    EXPECT_EQ(sh->patrolPoints.TryGet(), near);
    // Both speeds are drawn per creature, so only their ranges can be checked.
    EXPECT_GE(sh->walkSpeed, 0.8f);
    EXPECT_LE(sh->walkSpeed, 1.2f);
    EXPECT_GE(sh->runSpeed, 3.4f);
    EXPECT_LE(sh->runSpeed, 4.5f);
    // The last turn clip's length is the half turn's time.
    EXPECT_FLOAT_EQ(sh->completeTurnTime, 1.0f);
    EXPECT_EQ(sh->ReturnFrontstabAnimation(), sh->playerFrontStabAni);
    // Without this the equality above would also hold for two null clips.
    EXPECT_NE(sh->playerFrontStabAni, nullptr);
}

TEST_F(SquareHeadTest, IdlesThenTurnsAndWalksToAPointOfItsGroupAndIdlesAgain) {
    SquareHead* sh = Ready();
    // Shortens the drawn idle time so that the turn begins within the 1 s allowed below.
    sh->actionTime = 0.5f;
    ASSERT_TRUE(RunUntilState(sh, "TurningToPath", 1)) << StateOf(sh);
    ASSERT_TRUE(RunUntilState(sh, "WalkAroundProcess", 2)) << StateOf(sh);
    // Entering the walk draws a new time into the same field that held the idle time. It lies
    // between 4 and 6 s, so after the 1 s walked below at most about 5 s remain, within the 6.5 s
    // limit.
    EXPECT_GE(sh->actionTime, 4.0f);
    EXPECT_LE(sh->actionTime, 6.0f);
    Seconds(1);
    EXPECT_GT(engine::Magnitude(sh->navAgent->velocity()), 0.1f);
    EXPECT_GT(Weight(sh->thisAnimation.TryGet(), sh->walkAnimation), 0.9f);
    EXPECT_TRUE(RunUntilState(sh, "IdlingProcess", 6.5f));
}

TEST_F(SquareHeadTest, WithoutPatrolGroupsItWarnsAndIdlesOn) {
    // Must be replaced before Ready, because the creature looks for its group while starting.
    korvane::LevelControl::currentPatrolPoints = Create("EmptyPatrol");
    SquareHead* sh = Ready();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Patrol points have no childs"));
    Seconds(12);
    EXPECT_EQ(StateOf(sh), "IdlingProcess");
}

// Which turn clip plays and how long the turn lasts, by where the point lies.
TEST_F(SquareHeadTest, TurnOnTheSpotPicksItsClipAndTimeByTheAngle) {
    struct Case {
        const char* where;
        engine::Vector3 point;
        int clip;  // -1: none
        float seconds;
    };
    // The time is the angle's share of a half turn, angle / 180 * 1 s: 90 degrees give 0.5 s and
    // 15 degrees give 0.083 s. Clip 1 turns right and clip 0 left; a point straight behind takes
    // clip 0, and a small angle turns with no clip. 0.2618 is 15 degrees in radians.
    const Case cases[] = {
        {"15 degrees to the right", {std::sin(0.2618f) * 5, 0, std::cos(0.2618f) * 5}, -1, 15.0f / 180},
        {"straight to the right", {5, 0, 0}, 1, 0.5f},
        {"straight behind", {0, 0, -5}, 0, 1.0f},
        {"to the left", {-5, 0, 0}, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A new creature for each row, so no turn clip is still fading in from the row before.
        SquareHead* sh = Ready({0, 0, 0});
        engine::Animation* anim = sh->thisAnimation.TryGet();
        sh->destinationPosition = c.point;
        sh->SetTurningData();
        // Despite its name the field holds the turn's duration in seconds, not a rate.
        EXPECT_NEAR(sh->turnToPathSpeed, c.seconds, 0.02f);
        for (int i = 0; i < 2; ++i) {
            // The target weight is set by the call itself, so the choice can be read without
            // stepping a frame.
            const bool fading = anim->State(engine::Name(sh->turns[i]->name())).targetWeight() > 0.5f;
            EXPECT_EQ(fading, i == c.clip) << "turn clip " << i;
        }
        engine::Destroy(sh->gameObject());
        Frames(1);
    }
}

TEST_F(SquareHeadTest, OnlyALoudNoiseOfAnotherStartlesACalmCreature) {
    struct Case {
        const char* what;
        float panic;
        bool own;
        const char* state;
    };
    // The limit is inclusive: a panic of 1 startles and 0.9 does not. The own noise is set at 5,
    // well above the limit, so that its source is the one reason left to ignore it.
    const Case cases[] = {
        {"a faint noise", 0.9f, false, "IdlingProcess"},
        {"a loud noise", 1, false, "Confusion"},
        {"its own noise", 5, true, "IdlingProcess"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SquareHead* sh = Ready();
        Noise(sh, c.own ? sh->transform() : player->transform(), c.panic);
        EXPECT_EQ(StateOf(sh), c.state);
        engine::Destroy(sh->gameObject());
        Frames(1);
    }
}

TEST_F(SquareHeadTest, AStartleLeadsToAPursuitThatNoNoiseInterruptsUntilItIdlesAgain) {
    SquareHead* sh = Ready();
    Noise(sh, player->transform(), 1);
    ASSERT_EQ(StateOf(sh), "Confusion");
    EXPECT_EQ(Played(Voice(sh), "What1"), 1);
    // Half a second in, the startle is still running, so the next noise meets the Confusion state
    // and must not start it over or cry again.
    Seconds(0.5f);
    Noise(sh, player->transform(), 1);
    EXPECT_EQ(Played(Voice(sh), "What1"), 1) << "a second noise during the startle";
    ASSERT_TRUE(RunUntilState(sh, "Pursuiting", 1.2f));
    EXPECT_EQ(sh->gameObject()->tag(), "EveryonesEnemy");
    Noise(sh, player->transform(), 1);
    EXPECT_EQ(StateOf(sh), "Pursuiting");
    // The pursuit time counts from the start of the startle.
    sh->actionTime = 5;
    // The 4 s limit would be too short if the 5 s were counted from the start of the pursuit.
    ASSERT_TRUE(RunUntilState(sh, "IdlingProcess", 4));
    EXPECT_EQ(sh->gameObject()->tag(), "EveryonesEnemyInactive");
    // Back in its idle it is calm again, so the same noise that the pursuit ignored now startles
    // it.
    Noise(sh, player->transform(), 1);
    EXPECT_EQ(StateOf(sh), "Confusion");
}

TEST_F(SquareHeadTest, AHitAlwaysReactsCriesOnlyAfterTwoQuietSecondsAndLeavesItCalm) {
    SquareHead* sh = Ready();
    sh->actionTime = 100;  // it stays in its idle
    // More than the two quiet seconds the cry needs. The first hit then changes the state and
    // starts that wait over, so the second hit, 0.3 s later, makes no sound.
    Seconds(2.5f);
    Hit(sh, player->transform());
    EXPECT_EQ(StateOf(sh), "GettingHit");
    EXPECT_EQ(Played(Voice(sh), "Hit1"), 1);
    Seconds(0.3f);
    Hit(sh, player->transform());
    EXPECT_EQ(Played(Voice(sh), "Hit1"), 1) << "a hit soon after the last state change";
    ASSERT_TRUE(RunUntilState(sh, "Pursuiting", 1));
    // A hit does not clear calm, so a noise during this pursuit startles it.
    Noise(sh, player->transform(), 1);
    EXPECT_EQ(StateOf(sh), "Confusion");
}

TEST_F(SquareHeadTest, ItChasesABodyInRangeAndItsBlowLandsOnceWithinTwoMetres) {
    SquareHead* sh = Ready();
    // The body stands 6 m to the side while the player who hit it is about 35 m away, so reaching
    // the attack shows that it chases the body in range and not its attacker.
    kvtest::ProbeBody body = Probe({6, 0, 0});
    Hit(sh, player->transform());
    ASSERT_TRUE(RunUntilState(sh, "MakingSimpleAttack", 6)) << StateOf(sh);
    EXPECT_LT(engine::Distance(sh->transform()->position(), body.go->transform()->position()), 1.0f);
    // Waiting for the attack to end gives a second blow the chance to show before the hits are
    // counted.
    ASSERT_TRUE(RunUntilState(sh, "Pursuiting", 2));
    ASSERT_EQ(body.hits->hits.size(), 1u);
    EXPECT_FLOAT_EQ(body.hits->hits[0].damage, 5);
    EXPECT_FLOAT_EQ(body.hits->hits[0].pushForce, 50);
    EXPECT_EQ(Played(Voice(sh), "MeleeHit1"), 1);
}

TEST_F(SquareHeadTest, ABodyThatStepsAwayBeforeTheBlowIsMissed) {
    SquareHead* sh = Ready();
    kvtest::ProbeBody body = Probe({0, 0, 0.5f});
    Hit(sh, player->transform());
    ASSERT_TRUE(RunUntilState(sh, "MakingSimpleAttack", 2));
    // The blow is tested when it lands, not when the attack starts: the body was within reach at
    // 0.5 m and is now beyond the 2 m limit.
    body.go->transform()->SetPosition({0, 0, 2.5f});
    Seconds(0.6f);
    EXPECT_TRUE(body.hits->hits.empty());
    EXPECT_EQ(Played(Voice(sh), "MeleeHit1"), 0);
}

TEST_F(SquareHeadTest, NeitherOtherPursuersNorCalmCreaturesAreChosen) {
    SquareHead* sh = Ready();
    // This one is idle and so carries the inactive tag, while the probe after it carries the
    // pursuers' tag. Both are nearer than the player body added later at 6 m, so distance alone
    // would favour them.
    SquareHead* calm = Ready({3, 0, 0});
    Probe({0, 0, 4}, 13, "EveryonesEnemy");
    // Set by hand because the search is called directly, without the pursuit that would give it
    // this tag.
    sh->gameObject()->SetTag("EveryonesEnemy");
    EXPECT_FALSE(sh->FoundEnemyToPursuit()) << "a fellow pursuer and a calm creature";
    Probe({0, 0, 6}, 8, "Player");
    EXPECT_TRUE(sh->FoundEnemyToPursuit());
    EXPECT_NE(sh->targetObject.TryGet(), calm->transform());
}

TEST_F(SquareHeadTest, AKnifeStabFromEitherSideKillsItWhateverItDoes) {
    for (const bool front : {true, false}) {
        SCOPED_TRACE(front ? "front" : "back");
        SquareHead* sh = Ready();
        // Puts it into its hit reaction first, so the stab has to break into a running state.
        Hit(sh, player->transform());
        const auto& stab = front ? korvane::kFrontStab : korvane::kBackStab;
        sh->gameObject()->SendMessage(stab, player->transform());
        EXPECT_EQ(StateOf(sh), "Wait");
        EXPECT_FALSE(sh->navAgent->enabled());
        engine::AnimationClip* death = front ? sh->frontmeeleeDeath : sh->backmeeleeDeath;
        // Death comes at 0.7 of the clip for the stabbed side, so the two sides may take different
        // times. The extra 0.05 s is margin.
        Seconds(0.7f * death->length() + 0.05f);
        EXPECT_TRUE(sh->mainDamageRec->dead);
        EXPECT_EQ(sh->gameObject()->layer(), korvane::MainDamageReciever::kDeadLayer);
        engine::Destroy(sh->gameObject());
        Frames(1);
    }
}

TEST_F(SquareHeadTest, DeathSilencesItAndRevivalBringsItBackToItsOwnGroup) {
    SquareHead* sh = Ready();
    // Kept from before the death, to compare with the group after revival.
    engine::GameObject* group = sh->patrolPoints.TryGet();
    kvtest::ProbeBody listener = Probe({0, 0, 3});
    Hit(sh, player->transform());
    sh->mainDamageRec->Kill();
    EXPECT_EQ(StateOf(sh), "Wait");
    EXPECT_EQ(sh->gameObject()->tag(), "EveryonesEnemyInactive");
    EXPECT_FALSE(sh->blobShadow->gameObject()->activeSelf());
    EXPECT_EQ(listener.ears->heard.size(), 1u) << "its death cry carries 4 m";
    EXPECT_EQ(Played(Voice(sh), "Die1"), 1);
    // A stab on a dead body does nothing.
    sh->gameObject()->SendMessage(korvane::kFrontStab, player->transform());
    Seconds(3);
    EXPECT_EQ(Played(Voice(sh), "Die1"), 1);

    // The body is moved first, so the check below asks for the group it had and not for one chosen
    // from the new place.
    sh->transform()->SetPosition({10, 0, 10});
    sh->gameObject()->SendMessage(korvane::kMainRevive);
    EXPECT_FALSE(sh->mainDamageRec->dead);
    EXPECT_EQ(StateOf(sh), "IdlingProcess");
    EXPECT_TRUE(sh->blobShadow->gameObject()->activeSelf());
    EXPECT_EQ(sh->patrolPoints.TryGet(), group);
}

// A template that leaves its clips and sounds out still makes a creature
// that startles, chases and strikes, with no clip to wait for.
TEST_F(SquareHeadTest, WithoutClipsOrSoundsItStillStartlesChasesAndStrikes) {
    const auto* body = engine::Resources::Load<engine::Template>("Prefabs/Enemies/CreatureBody");
    ASSERT_NE(body, nullptr);
    engine::GameObject* go = engine::Instantiate(body, {0, 0, 0}, engine::kIdentity);
    // The body template brings no SquareHead; adding it in code leaves its clip and sound fields
    // unset.
    SquareHead* sh = go->AddComponent<SquareHead>();
    kvtest::ProbeBody target = Probe({0, 0, 0.5f}, 8, "Player");
    Frames(2);
    Hit(sh, player->transform());
    ASSERT_TRUE(RunUntilState(sh, "MakingSimpleAttack", 1)) << StateOf(sh);
    // A few frames are enough, since the blow has no clip length to wait for.
    Frames(3);
    EXPECT_EQ(target.hits->hits.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

// The walk and run clips follow the agent's speed every frame.
TEST_F(SquareHeadTest, WalkAndRunClipsFollowTheSpeed) {
    struct Case {
        float speed;
        // A negative walk weight means the row does not check it.
        float walkWeight, runWeight;
    };
    SquareHead* sh = Ready();
    // Fixed values replace the drawn speeds so the ratios are exact: at 3 m/s the run weight is 3
    // / 4 = 0.75, at 0.8 m/s the walk plays alone, and at 0.05 m/s neither clip plays.
    sh->walkSpeed = 1;
    sh->runSpeed = 4;
    engine::Animation* anim = sh->thisAnimation.TryGet();
    engine::AnimationState& walk = anim->State(engine::Name(sh->walkAnimation->name()));
    engine::AnimationState& run = anim->State(engine::Name(sh->runAnimation->name()));
    for (const Case c : {Case{3, -1, 0.75f}, Case{0.8f, 1, 0}, Case{0.05f, 0, 0}}) {
        SCOPED_TRACE(c.speed);
        sh->navAgent->SetVelocity({c.speed, 0, 0});
        // Called straight after the velocity is set, with no frame between in which the agent
        // could change it.
        sh->WalkAnimationController();
        if (c.walkWeight >= 0) {
            EXPECT_FLOAT_EQ(walk.targetWeight(), c.walkWeight);
        }
        EXPECT_FLOAT_EQ(run.targetWeight(), c.runWeight);
    }
    sh->navAgent->SetVelocity({3, 0, 0});
    sh->WalkAnimationController();
    EXPECT_FLOAT_EQ(run.speed(), 0.75f);
    sh->navAgent->SetVelocity({0.8f, 0, 0});
    sh->WalkAnimationController();
    // The run clip's speed is the plain ratio 3 / 4, but the walk clip is played faster than its
    // ratio: 1.2 where 0.8 / 1 would give 0.8.
    EXPECT_FLOAT_EQ(walk.speed(), 1.2f);
}

}  // namespace
