// The soldier's rules one at a time, in a small level with the player out of
// sight: what it hears, its designer tempers and the spawners' orders, the
// knife stabs and their slide, the stuck watch, and the roads it takes
// without a patrol point or after a reload that no fight caused.
#include <cmath>
#include <functional>
#include <set>

#include "core/core_messages.h"
#include "enemies/enemy_messages.h"
#include "engine/math/vector.h"
#include "support/soldier_fixture.h"

namespace {

using engine::Vector3;
using korvane::Reactions;
using korvane::StabReactions;
using korvane::Ubot;

// Puts one soldier at a time into a known state, disturbs it, and checks the state name, target
// and destination that come out. Each test builds the level and its mesh first, then spawns a
// soldier through Calm or Soldier, pushes it with a message, a direct call or a forced state, and
// lets game time run with Frames, Seconds or RunUntil. currentAction is what the soldier does now,
// while nextAction is what follows once a turn or a braking slide has finished. Tests that loop
// over a table share one level, so each round destroys its soldier and steps a frame before the
// next one is made.
class UbotBehaviourTest : public kvtest::SoldierSceneTest {
protected:
    // The player stands far off, out of every soldier's sight.
    void SetUpLevel(bool patrolGroup = true) {
        // 27 m along both axes is about 38 m from the origin, well beyond the soldier's default
        // view distance of 20.
        BuildSoldierLevel({27, 0, 27});
        // The points are offsets from the group, so they lie at (-4, 0, -8), (4, 0, -8) and (0, 0,
        // -14), behind a soldier that faces +z from the origin.
        if (patrolGroup) Patrol({0, 0, -8}, {{-4, 0, 0}, {4, 0, 0}, {0, 0, -6}});
        BuildMesh();
    }
    // A soldier idling at the origin, facing +z, that will not patrol on its own.
    Ubot* Calm(const nlohmann::json& fields = nlohmann::json::object()) {
        // update() overwrites equal keys, so a test can still pass its own waitAtStart.
        nlohmann::json f = {{"waitAtStart", true}};
        f.update(fields);
        Ubot* s = Soldier({0, 0, 0}, 0, f);
        // The first frame gets the soldier's start-up out of the way before Idle is called by
        // hand.
        Frames(1);
        s->Idle();
        // Idle rolls a new randomTime of 3 to 9 s, so the long wait has to be written after that
        // call. 100 s outlasts every test here.
        s->randomTime = 100;
        return s;
    }
    engine::Transform* Thing(const std::string& name, const Vector3& at) {
        auto* go = Create(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }
    // The noise goes in as a message to the soldier's object, so the handler's own checks decide
    // whether it counts.
    static void Hear(Ubot* s, engine::Transform* source) {
        s->gameObject()->SendMessage(korvane::kHearSound, korvane::SoundParemeters(source, 1));
    }
};

// Each row changes a calm soldier through its before function and then sends one noise. An ignored
// noise must leave the state, the target and the disturbance timer as they were.
TEST_F(UbotBehaviourTest, WhatItHearsAndHowACalmSoldierDiffersFromAnAlarmedOne) {
    struct Case {
        const char* what;
        std::function<void(Ubot*, engine::Transform*)> before;
        std::string after;  // the state once it has heard, or "" when it ignores the noise
    } cases[] = {
        {"a calm soldier stands and listens", [](Ubot*, engine::Transform*) {}, "Confusion"},
        {"an alarmed one runs to the noise", [](Ubot* s, engine::Transform*) { s->completelyCalm = false; },
         "TurningToPath"},
        {"a muted one hears nothing", [](Ubot* s, engine::Transform*) { s->mute = true; }, ""},
        {"nor does a dead one", [](Ubot* s, engine::Transform*) { s->mainDamageRec->Kill(); }, ""},
        {"nor one that must run", [](Ubot* s, engine::Transform*) { s->enemyMustRun = true; }, ""},
        {"a noise from what it is after is no news", [](Ubot* s, engine::Transform* n) { s->targetObject = n; }, ""},
        {"its own noise", [](Ubot*, engine::Transform*) {}, ""},
        {"in pursuit", [](Ubot* s, engine::Transform*) { s->currentAction.Set(s, &Ubot::Pursuiting); }, ""},
        {"taking aim", [](Ubot* s, engine::Transform*) { s->currentAction.Set(s, &Ubot::AimingProcess); }, ""},
        {"turning to a target", [](Ubot* s, engine::Transform*) { s->currentAction.Set(s, &Ubot::TurningToTarget); },
         ""},
        {"hit", [](Ubot* s, engine::Transform*) { s->currentAction.Set(s, &Ubot::GettingHit); }, ""},
        {"reloading", [](Ubot* s, engine::Transform*) { s->currentAction.Set(s, &Ubot::Reloading); }, ""},
        {"on the way to reload",
         [](Ubot* s, engine::Transform*) { s->currentAction.Set(s, &Ubot::FindingReloadPlace); }, ""},
        {"waiting", [](Ubot* s, engine::Transform*) { s->currentAction.Set(s, &Ubot::Wait); }, ""},
        {"firing it still hears",
         [](Ubot* s, engine::Transform*) {
             // Calm leaves the flag set, and a calm soldier answers a noise with Confusion.
             // Clearing it makes the alarmed answer the expected one.
             s->completelyCalm = false;
             s->currentAction.Set(s, &Ubot::InAiming);
         },
         "TurningToPath"},
        {"hiding it still hears",
         [](Ubot* s, engine::Transform*) {
             s->completelyCalm = false;
             s->currentAction.Set(s, &Ubot::Hiding);
         },
         "TurningToPath"},
    };
    SetUpLevel();
    for (const Case& c : cases) {
        Ubot* s = Calm();
        engine::Transform* noise = Thing("Noise", {0, 0, 6});
        // The row's text doubles as a key here. If it is reworded in the table, this row gets the
        // ordinary noise as its source and fails.
        engine::Transform* source = std::string(c.what) == "its own noise" ? s->transform() : noise;
        c.before(s, noise);
        // The snapshot is taken after before(), because that step may itself change the state or
        // the target, as the rows for a dead soldier and for a known target do.
        const std::string state = State(s);
        const engine::Transform* target = s->targetObject.TryGet();
        const float disturbed = s->lastDisturbTime.lastTimerReset;
        Hear(s, source);
        if (c.after.empty()) {
            EXPECT_EQ(State(s), state) << c.what;
            EXPECT_EQ(s->targetObject.TryGet(), target) << c.what;
            // An ignored noise must not count as a disturbance either, so the timer's last reset
            // stays put.
            EXPECT_EQ(s->lastDisturbTime.lastTimerReset, disturbed) << c.what;
        } else {
            EXPECT_EQ(State(s), c.after) << c.what;
            EXPECT_EQ(s->targetObject.TryGet(), noise) << c.what;
            // The soldier heads for a spot 0.3 m beside the source, along the source's own right
            // axis, not for the source itself.
            EXPECT_LT(Flat(s->destinationPosition, noise->position() + 0.3f * noise->right()), 0.01f) << c.what;
            // Even the soldier that merely stands and listens has lost its calm, which is why a
            // second noise gets a stronger answer.
            EXPECT_FALSE(s->completelyCalm) << c.what;
        }
        // The soldier and its noise both go, and a frame passes, so that the next round starts at
        // the origin without them.
        engine::Destroy(s->gameObject());
        engine::Destroy(noise->gameObject());
        Frames(1);
    }
}

TEST_F(UbotBehaviourTest, ASecondNoiseWhileConfusedSendsItRunningAndARunningOneBrakesFirst) {
    SetUpLevel();
    Ubot* s = Calm();
    Hear(s, Thing("First", {0, 0, 6}));
    ASSERT_EQ(State(s), "Confusion");
    Frames(5);
    engine::Transform* second = Thing("Second", {-6, 0, 10});
    // The first noise has already cleared completelyCalm, so the same message now leads to a turn
    // toward the source instead of more listening.
    Hear(s, second);
    EXPECT_EQ(State(s), "TurningToPath");
    // The turn comes first, and nextAction keeps the run that starts when it is done.
    EXPECT_EQ(s->nextAction.stateName(), "RunningToSoundSource");
    ASSERT_TRUE(RunUntil(s, "RunningToSoundSource", 3));
    Seconds(1);
    // The third noise must catch the soldier at a run. With the default speeds of 1 and 3 the bar
    // is 1.5, which walking cannot reach.
    ASSERT_GT(engine::Magnitude(s->navAgent->velocity()), s->walkSpeed + 0.5f) << "it runs";
    Hear(s, Thing("Third", {6, 0, 12}));
    EXPECT_EQ(State(s), "StoppingFromRun");
    // RunOnSound is the step that works out the turn, so after the slide the state reads
    // TurningToPath and not yet a run.
    EXPECT_EQ(s->nextAction.stateName(), "RunOnSound");
    // The slide brakes to rest within a second, then it runs to the new noise.
    Seconds(1.05f);
    EXPECT_EQ(State(s), "TurningToPath");
}

// Idle rolls randomTime anew on each call, so no game time is needed between samples. With even
// draws, the chance that 300 rolls miss one of the seven values is far below one in a billion. The
// set compares exact floats, so a single fractional length would show up as an extra entry.
TEST_F(UbotBehaviourTest, IdleLengthsAreWholeSecondsFromThreeToNine) {
    SetUpLevel();
    Ubot* s = Calm();
    std::set<float> seen;
    for (int i = 0; i < 300; ++i) {
        s->Idle();
        seen.insert(s->randomTime);
    }
    EXPECT_EQ(seen, (std::set<float>{3, 4, 5, 6, 7, 8, 9}));
}

// The turn takes its share of the 1 s half-turn clip, and only a turn of
// more than 20 degrees plays a clip (the clips are still empty here).
TEST_F(UbotBehaviourTest, ATurnOnTheSpotTakesItsAnglesShareOfTheHalfTurnTime) {
    struct Case {
        float degrees;  // where the destination lies, off its facing
    } cases[] = {{0}, {15}, {90}, {150}};
    SetUpLevel();
    for (const Case& c : cases) {
        Ubot* s = Calm();
        // 57.29578 is the number of degrees in a radian. The destination lies on a 6 m circle
        // round the soldier: 0 degrees gives (0, 0, 6), straight ahead, and 90 gives (6, 0, 0).
        const float rad = c.degrees / 57.29578f;
        s->destinationPosition = Vector3(6 * std::sin(rad), 0, 6 * std::cos(rad));
        s->RunOnSound();
        // Despite its name, the field holds seconds here: 90 degrees gives 90 / 180 = 0.5 and 150
        // gives about 0.83.
        EXPECT_NEAR(s->turnToPathSpeed, c.degrees / 180, 0.02f) << c.degrees;
        const float turn = s->turnToPathSpeed;
        // A turn of 0 degrees has no middle to look at. At 15 degrees the turn lasts about 0.083
        // s, so the look comes after 0.033 s.
        if (turn > 0.05f) {
            Seconds(turn - 0.05f);
            EXPECT_EQ(State(s), "TurningToPath") << c.degrees;
        }
        // Added to the wait above, this ends 0.05 s after the turn should be over.
        Seconds(0.1f);
        EXPECT_NE(State(s), "TurningToPath") << c.degrees;
        // The direction is taken from where the soldier stands now, since it may already have set
        // off.
        EXPECT_LT(engine::Angle(s->transform()->forward(), s->destinationPosition - s->transform()->position()), 8)
            << c.degrees << ": it faces the way it goes";
        engine::Destroy(s->gameObject());
        Frames(1);
    }
}

TEST_F(UbotBehaviourTest, ASoldierTakesTheNearestPatrolGroupTheEarlierOnATieAndAdoptsANewOneOnPatrol) {
    BuildSoldierLevel({27, 0, 27});
    // Each group holds a single point, so the destination checked at the end does not depend on
    // which point gets picked.
    engine::GameObject* west = Patrol({-5, 0, 0}, {{0, 0, 2}});
    engine::GameObject* east = Patrol({5, 0, 0}, {{0, 0, 2}});
    engine::GameObject* north = Patrol({0, 0, 12}, {{0, 0, 2}});
    BuildMesh();
    Ubot* s = Calm();
    EXPECT_EQ(s->patrolPoints.TryGet(), west) << "a tie: the earlier group";
    // One metre toward the east group breaks the tie: 4 m to it against 6 m to the west one.
    s->transform()->SetPosition({1, 0, 0});
    s->SetPatrolPoints();
    EXPECT_EQ(s->patrolPoints.TryGet(), east);
    // From here the north group is 3 m away and the other two about 10.3 m. StartPatrol is called
    // without SetPatrolPoints, so it has to look for the nearest group by itself.
    s->transform()->SetPosition({0, 0, 9});
    s->StartPatrol();
    EXPECT_EQ(s->patrolPoints.TryGet(), north);
    // The group stands at z = 12 and its point 2 m further on, which makes 14.
    EXPECT_EQ(s->destinationPosition, Vector3(0, 0, 14));
}

TEST_F(UbotBehaviourTest, AMustRunSoldierChargesThePlayerOnItsFirstIdleFrameAndKeepsToHim) {
    SetUpLevel();
    Ubot* s = Soldier({0, 0, 0});
    // The order arrives before the first frame, so the flag is already set when the soldier first
    // idles.
    s->gameObject()->SendMessage(korvane::kMakeEnemyRun);
    Frames(1);
    EXPECT_EQ(State(s), "Pursuiting");
    // The player becomes the target although he is out of sight.
    EXPECT_EQ(s->targetObject.TryGet(), player->transform());
    // Out of sight for 3 s it runs back to the player instead of guessing.
    Seconds(3.5f);
    EXPECT_EQ(State(s), "Pursuiting");
    EXPECT_LT(Flat(s->destinationPosition, player->transform()->position()), 0.5f);
}

TEST_F(UbotBehaviourTest, ASoldierToldToWaitIdlesOnUntilAPursuitClearsTheOrder) {
    SetUpLevel();
    Ubot* s = Soldier({0, 0, 0});
    s->gameObject()->SendMessage(korvane::kMakeEnemyWait);
    // The longest idle is 9 s, so after 12 s a soldier without the order would have left its
    // place.
    Seconds(12);
    EXPECT_EQ(State(s), "Idling") << "past the longest idle";
    // A pursuit cancels the waiting order, so the soldier is not tied to its place once the chase
    // is over.
    s->StartPursuit();
    EXPECT_FALSE(s->enemyIsWaitingAtPlace);
}

// The table forces a state, lets one hit land and names the state that must follow. A badass turns
// to the shooter from idling or patrolling but carries on when pursuing, aiming or reloading,
// while the normal and fearless rows flinch.
TEST_F(UbotBehaviourTest, ABadassShrugsOffHitsInAFightAndReloadsWhereItStands) {
    struct Case {
        Reactions reaction;
        void (Ubot::*state)();
        std::string after;
    } cases[] = {
        {Reactions::Badass, &Ubot::Idling, "TurningToTarget"},
        {Reactions::Badass, &Ubot::Patroling, "TurningToTarget"},
        {Reactions::Badass, &Ubot::Pursuiting, "Pursuiting"},
        {Reactions::Badass, &Ubot::InAiming, "InAiming"},
        {Reactions::Badass, &Ubot::Reloading, "Reloading"},
        {Reactions::Normal, &Ubot::Pursuiting, "GettingHit"},
        {Reactions::Fearless, &Ubot::Pursuiting, "GettingHit"},
        {Reactions::Fearless, &Ubot::Idling, "GettingHit"},
    };
    SetUpLevel();
    engine::Transform* shooter = Thing("Shooter", {5, 0, -5});
    for (const Case& c : cases) {
        Ubot* s = Calm();
        s->reaction = c.reaction;
        s->currentAction.Set(s, c.state);
        s->gameObject()->SendMessage(korvane::kGetHit, shooter);
        EXPECT_EQ(State(s), c.after) << static_cast<int>(c.reaction) << " " << c.after;
        // The target is checked just where the hit changes the state. The rows that shrug the hit
        // off make no claim about it.
        if (c.after == "TurningToTarget" || c.after == "GettingHit") {
            EXPECT_EQ(s->targetObject.TryGet(), shooter);
        }
        engine::Destroy(s->gameObject());
        Frames(1);
    }
    // The dry gun: a badass reloads on the spot, a normal soldier runs first.
    for (Reactions r : {Reactions::Badass, Reactions::Normal}) {
        Ubot* s = Calm();
        s->reaction = r;
        // The temper decides inside this call, so the state can be read at once without stepping a
        // frame.
        s->FindPlaceToReload();
        EXPECT_EQ(State(s), r == Reactions::Badass ? "Reloading" : "FindingReloadPlace");
        engine::Destroy(s->gameObject());
        Frames(1);
    }
}

TEST_F(UbotBehaviourTest, AHitSoldierFacesItsAttackerAfterTheHitClipAndAnotherHitStartsItAnew) {
    SetUpLevel();
    Ubot* s = Calm();
    engine::Transform* shooter = Thing("Shooter", {0, 0, -6});  // behind it
    s->gameObject()->SendMessage(korvane::kGetHit, shooter);
    Seconds(0.3f);
    // The second hit comes 0.3 s into the first. At the next check 0.6 s have passed since the
    // first hit but 0.3 s since this one, so a soldier still in GettingHit shows that the clip was
    // restarted.
    s->gameObject()->SendMessage(korvane::kGetHit, shooter);
    Seconds(0.3f);
    EXPECT_EQ(State(s), "GettingHit") << "the clip began again with the second hit";
    ASSERT_TRUE(RunUntil(s, "TurningToTarget", 0.5f));
    // The shooter is straight behind, so the soldier has a full half turn to make before its
    // facing is checked.
    Seconds(1.4f);
    EXPECT_LT(engine::Angle(s->transform()->forward(), shooter->position() - s->transform()->position()), 30)
        << "it turned round";
    ASSERT_TRUE(RunUntil(s, "TurningToPath", 0.5f)) << "nobody seen: back to its patrol";
}

// Each reaction is tried from behind and from the front. The stab first holds the soldier in Wait
// and slides it into place, and its outcome, death or a turn on the stabber, is read 1.5 s after
// the message.
TEST_F(UbotBehaviourTest, KnifeStabsKillAsTheStabTableSaysAfterASlideTo1MetreFromTheStabber) {
    struct Case {
        StabReactions reaction;
        bool front;
        bool dies;
    } cases[] = {
        {StabReactions::BothSides, false, true},  {StabReactions::BothSides, true, true},
        {StabReactions::FrontOnly, false, false}, {StabReactions::FrontOnly, true, true},
        {StabReactions::BackOnly, false, true},   {StabReactions::BackOnly, true, false},
        {StabReactions::Ignore, false, false},    {StabReactions::Ignore, true, false},
    };
    SetUpLevel();
    for (const Case& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.reaction)) + (c.front ? " front" : " back");
        Ubot* s = Calm();
        s->stabReaction = c.reaction;
        // The player 2 m behind it, or in front of it, a little to the side.
        engine::Transform* knife = Thing("Knife", c.front ? Vector3(0.5f, 0, 2) : Vector3(0.5f, 0, -2));
        // The message names the side of the stab, and the knife has been placed on that same side.
        s->gameObject()->SendMessage(c.front ? korvane::kFrontStab : korvane::kBackStab, knife);
        EXPECT_EQ(State(s), "Wait") << what;
        EXPECT_FALSE(s->thisCollider->enabled()) << what;
        // With the agent and the collider off, neither path following nor collision works against
        // the slide.
        EXPECT_FALSE(s->navAgent->enabled()) << what;
        Seconds(0.5f);
        // The knife starts about 2.06 m away, from 0.5 m sideways and 2 m along, so the soldier
        // has been moved about a metre nearer by now.
        EXPECT_NEAR(Flat(s->transform()->position(), knife->position()), 1.0f, 0.05f) << what;
        // The angle is measured against the line from the knife to the soldier. Without a turn it
        // would be about 14 degrees off that line, as atan(0.5 / 2) gives, which is more than the
        // 8 allowed, so the check covers the turning as well as the slide.
        const float facing = engine::Angle(s->transform()->forward(), s->transform()->position() - knife->position());
        // Stabbed from behind it faces away from the knife, from the front it faces it.
        EXPECT_NEAR(facing, c.front ? 180.0f : 0.0f, 8.0f) << what;
        Seconds(1.0f);
        EXPECT_EQ(s->mainDamageRec->dead, c.dies) << what;
        // The collider comes back whether the stab killed or not.
        EXPECT_TRUE(s->thisCollider->enabled()) << what;
        // A survivor takes the stabber as its target and turns on it.
        if (!c.dies) {
            EXPECT_EQ(State(s), "TurningToTarget") << what;
            EXPECT_EQ(s->targetObject.TryGet(), knife) << what;
        }
        engine::Destroy(s->gameObject());
        engine::Destroy(knife->gameObject());
        Frames(1);
    }
}

TEST_F(UbotBehaviourTest, AStabOnADeadSoldierDoesNothing) {
    SetUpLevel();
    Ubot* s = Calm();
    s->mainDamageRec->Kill();
    const Vector3 body = s->transform()->position();
    // The knife is 3 m away, so a slide to 1 m would drag the body about 2 m and show up in the
    // position check.
    s->gameObject()->SendMessage(korvane::kBackStab, Thing("Knife", {0, 0, -3}));
    Seconds(2);
    EXPECT_FALSE(s->stabInProcess);
    EXPECT_LT(Flat(s->transform()->position(), body), 0.01f);
    EXPECT_EQ(State(s), "Wait");
}

TEST_F(UbotBehaviourTest, APatrollerStandingStillFor5SecondsRunsToHideAndMovingRestartsTheWatch) {
    SetUpLevel();
    Ubot* s = Calm();
    // The destination is 20 m off, so the patrol cannot end by arriving while the watch is being
    // tested.
    s->destinationPosition = {0, 0, 20};
    s->currentAction.Set(s, &Ubot::Patroling);
    // Stopping the agent leaves the state at Patroling but the body at rest, which is the case the
    // watch looks for.
    s->navAgent->Stop();
    Seconds(3);
    // A moment of walking ends the watch; it starts again when it stands.
    s->navAgent->Resume();
    // The agent needs the destination as well, because the assignment above set just the soldier's
    // own field.
    s->navAgent->SetDestination({0, 0, 20});
    Seconds(1);
    s->navAgent->Stop();
    // The soldier has now stood for 3 + 4.5 = 7.5 s in all, yet 4.5 s in one stretch, so it must
    // still be patrolling.
    Seconds(4.5f);
    EXPECT_EQ(State(s), "Patroling");
    // This brings the second stretch to 5.2 s, just over the limit of 5.
    Seconds(0.7f);
    EXPECT_EQ(State(s), "TurningToPath");
    EXPECT_EQ(s->nextAction.stateName(), "Hiding");
}

// Without any patrol group the soldier still idles, still fights and still comes back.
TEST_F(UbotBehaviourTest, WithoutAPatrolPointItKeepsItsDestinationIdlesAndIsRevived) {
    // false leaves the patrol group out, so the search at start finds nothing and logs a warning.
    SetUpLevel(false);
    Ubot* s = Calm();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Patrol points have no childs"));
    s->destinationPosition = {3, 0, 3};
    // With no group to pick from, StartPatrol falls back to idling and leaves the destination
    // alone. Were it overwritten, the comparison with (3, 0, 3) would fail.
    s->StartPatrol();
    EXPECT_EQ(State(s), "Idling");
    EXPECT_EQ(s->destinationPosition, Vector3(3, 0, 3));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Probably bot don't get pp's yet"));
    // Hiding has no safe point either: it keeps its destination.
    s->RunFromGrenade(Thing("Grenade", {0, 0, 2}));
    EXPECT_EQ(s->destinationPosition, Vector3(3, 0, 3));

    s->weaponScript->weaponType = korvane::wType::DoubleGunLite;  // drops nothing
    s->mainDamageRec->Kill();
    ASSERT_TRUE(s->mainDamageRec->dead);
    // Revival has to clear the death and bring the soldier back to Idling, again without a patrol
    // point to go to.
    s->gameObject()->SendMessage(korvane::kMainRevive);
    EXPECT_FALSE(s->mainDamageRec->dead);
    EXPECT_EQ(State(s), "Idling");
    EXPECT_EQ(s->destinationPosition, Vector3(3, 0, 3));
    EXPECT_TRUE(s->blobShadow->gameObject()->activeSelf());
    // The missing patrol group may cause warnings, but nothing on this whole path may log an
    // error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

// Only a gun that ran dry in a fight sends the soldier back to where it fought.
TEST_F(UbotBehaviourTest, AReloadThatNoFightCausedEndsInAPatrol) {
    struct Case {
        const char* what;
        std::function<void(Ubot*)> start;
    } cases[] = {
        {"at a patrol point, soon after a disturbance",
         [](Ubot* s) {
             // The magazine is low but not empty, the soldier already stands at its destination,
             // and the disturbance has just happened. Together these make it reload on arrival
             // although it has not fired a shot.
             s->weaponScript->bulletsLeft = 5;
             s->destinationPosition = s->transform()->position();
             s->lastDisturbTime.Reset();
             s->currentAction.Set(s, &Ubot::Patroling);
         }},
        {"a pursuit that starts with an empty magazine",
         [](Ubot* s) {
             // Zero rounds at the start of a pursuit lead to a reload before any shooting.
             s->weaponScript->bulletsLeft = 0;
             s->StartPursuit();
         }},
    };
    SetUpLevel();
    for (const Case& c : cases) {
        Ubot* s = Calm();
        c.start(s);
        ASSERT_TRUE(RunUntil(s, "Reloading", 0.1f)) << c.what << " " << State(s);
        // The reload has to finish within 1.5 s, and the turn that follows must lead into a
        // patrol.
        ASSERT_TRUE(RunUntil(s, "TurningToPath", 1.5f)) << c.what << " " << State(s);
        EXPECT_EQ(s->nextAction.stateName(), "Patroling") << c.what;
        EXPECT_EQ(s->weaponScript->bulletsLeft, s->weaponScript->magazineSize) << c.what;
        // The patrol points lie at z = -8 and z = -14, so a destination of zero would mean that
        // none of them was chosen.
        EXPECT_NE(s->destinationPosition, Vector3(0.0f)) << c.what << ": not off to the world's origin";
        engine::Destroy(s->gameObject());
        Frames(1);
    }
}

}  // namespace
