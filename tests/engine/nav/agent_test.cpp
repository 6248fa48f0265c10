/*
 * Runs navigation agents in a small scene frame by frame and checks where they stand, how fast
 * they go and whether they keep their path. AgentScene lays a floor and a wall and builds the mesh
 * before any agent is made; Walker then places an agent and gives it a target. The tests let time
 * pass with Seconds, Frames or RunUntilStill and read the agent between steps. Stop, ResetPath,
 * SetPath, Warp and disabling each treat the path and velocity differently, and the tests set
 * those differences down.
 */
#include <cmath>

#include "nav_test_scene.h"

namespace navtest {
namespace {

// A 30 x 30 m floor with a wall across the middle (x -6..6, z -0.25..0.25).
class AgentScene : public NavTest {
protected:
    // The base scene comes first, and Build last, since the mesh is made from the floor and wall
    // placed before it.
    void SetUp() override {
        NavTest::SetUp();
        Floor(30, 30);
        Wall({0, 0, 0}, 12, 0.5f);
        Build();
    }
    // Uses EXPECT and not ASSERT because a fatal assertion needs a function that returns void. The
    // tests therefore go on with the returned agent even if one of these checks fails.
    NavMeshAgent* Walker(const Vector3& from, const Vector3& to) {
        NavMeshAgent* a = Agent(from);
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_TRUE(a->SetDestination(to));
        return a;
    }
};

TEST_F(AgentScene, WalksAtItsSpeedFacingTravelAndStandsAtTheDestination) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(a->remainingDistance(), 20.0f, 0.05f);

    Seconds(2.0f);
    // At 8 m/s per second the speed of 3.5 is reached in about 0.44 s, so after 2 s the agent is
    // cruising.
    EXPECT_NEAR(Magnitude(a->velocity()), a->speed, 1e-3f);
    EXPECT_GT(a->velocity().x, 3.49f);
    EXPECT_GT(Dot(a->transform()->forward(), Vector3(1, 0, 0)), 0.999f);  // 90 degrees at 120/s take 0.75 s
    EXPECT_NEAR(Pos(a).z, 5.0f, 1e-3f);

    const float took = 2.0f + RunUntilStill(a, 10.0f);
    // Cruising takes 20 / 3.5 = 5.71 s. Speeding up and braking each run at half speed on average
    // and lose 0.22 s, about 6.15 s in all.
    EXPECT_NEAR(took, 20.0f / 3.5f + 3.5f / 8.0f, 0.25f);  // cruise plus the time lost speeding up and braking
    EXPECT_LT(Distance(Pos(a), Vector3(10, 0, 5)), 0.01f);
    EXPECT_EQ(a->velocity(), Vector3(0.0f));
    EXPECT_LT(a->remainingDistance(), 0.01f);
    const Vector3 stood = Pos(a);
    Frames(30);
    // Compared exactly: an agent that has arrived must not creep or jitter.
    EXPECT_EQ(Pos(a), stood);
    EXPECT_EQ(a->velocity(), Vector3(0.0f));
}

TEST_F(AgentScene, StandsAtTheStoppingDistance) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    a->stoppingDistance = 2.0f;
    RunUntilStill(a, 10.0f);
    EXPECT_NEAR(Pos(a).x, 8.0f, 0.01f);
    // The distance is still measured to the destination and not to the stopping point, so it stays
    // at 2, and the path is kept.
    EXPECT_NEAR(a->remainingDistance(), 2.0f, 0.01f);
    EXPECT_TRUE(a->hasPath());
}

TEST_F(AgentScene, WalksAroundTheWallWithoutTouchingIt) {
    // At 60 frames a second, and in long frames that pass corners within a step.
    for (float dt : {1.0f / 60.0f, 0.5f}) {
        NavMeshAgent* a = Walker({0, 0, -5}, {0, 0, 5});
        a->speed = 6.0f;
        // Full speed is reached in 0.06 s, so the long frames cover 6 * 0.5 = 3 m each and a step
        // can contain a whole corner.
        a->acceleration = 100.0f;
        for (float t = 0; t < 6.0f; t += dt) {
            Frames(1, dt);
            const Vector3 p = Pos(a);
            // The wall reaches 6 and 0.25 from its middle; this box adds 0.3 on each side as the
            // clearance that the agent's center must keep.
            ASSERT_FALSE(std::abs(p.x) < 6.3f && std::abs(p.z) < 0.55f) << dt << " at " << p.x << ", " << p.z;
            ASSERT_NEAR(p.y, 0.0f, 0.15f);
            ASSERT_LE(Magnitude(a->velocity()), a->speed + 1e-3f);
        }
        EXPECT_LT(Distance(Pos(a), Vector3(0, 0, 5)), 0.01f) << dt;
        // The first agent stands at the target of the next one, so it is taken out before the
        // second pass.
        a->SetEnabled(false);
    }
}

TEST_F(AgentScene, StopHoldsStillOnThePathAndResumeGoesOn) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    Seconds(1.0f);
    a->Stop();
    EXPECT_TRUE(a->isStopped);
    EXPECT_EQ(a->velocity(), Vector3(0.0f));  // at once, not after braking
    const Vector3 held = Pos(a);
    const float remaining = a->remainingDistance();
    Seconds(1.0f);
    EXPECT_EQ(Pos(a), held);
    EXPECT_EQ(a->velocity(), Vector3(0.0f));
    EXPECT_TRUE(a->hasPath());
    // Stopping only pauses: the path and the distance left are as they were, so Resume needs no
    // new destination.
    EXPECT_FLOAT_EQ(a->remainingDistance(), remaining);

    a->Resume();
    // One frame from rest gives 8 / 60 = 0.13 m/s, which tells a fresh start from a return to the
    // old speed.
    Frames(1);
    EXPECT_GT(Pos(a).x, held.x);
    EXPECT_LT(Magnitude(a->velocity()), 0.2f);  // speeds up again from rest
    RunUntilStill(a, 10.0f);
    EXPECT_LT(Distance(Pos(a), Vector3(10, 0, 5)), 0.01f);
}

TEST_F(AgentScene, ANewPathMakesAStoppedAgentMoveButADestinationDoesNot) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    Seconds(0.5f);
    a->Stop();
    const Vector3 held = Pos(a);

    // The new destination is accepted while the agent is stopped, but isStopped stays set; SetPath
    // below clears it.
    ASSERT_TRUE(a->SetDestination({-10, 0, 10}));
    Seconds(0.5f);
    EXPECT_EQ(Pos(a), held);
    EXPECT_TRUE(a->isStopped);

    NavMeshPath path;
    // The target is on the other side of the wall, so the path has corners and the remaining
    // distance must add up all its parts.
    ASSERT_TRUE(NavMesh::CalculatePath(Pos(a), {0, 0, -5}, NavMesh::AllAreas, path));
    ASSERT_TRUE(a->SetPath(path));
    EXPECT_FALSE(a->isStopped);
    EXPECT_NEAR(a->remainingDistance(), Length(path), 0.01f);
    RunUntilStill(a, 15.0f);
    EXPECT_LT(Distance(Pos(a), Vector3(0, 0, -5)), 0.01f);
}

TEST_F(AgentScene, AnInvalidPathLeavesTheAgentStanding) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    Seconds(0.5f);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({50, 0, 50}, {0, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_FALSE(a->SetPath(path));
    // A refused path also drops the one the agent had. A refused SetDestination, in contrast,
    // leaves the old path in place, as a later test shows.
    EXPECT_FALSE(a->hasPath());
    const Vector3 stood = Pos(a);
    Frames(10);
    EXPECT_EQ(Pos(a), stood);
    EXPECT_EQ(a->velocity(), Vector3(0.0f));
}

TEST_F(AgentScene, APathMadeBeforeTheAgentMovedIsFollowedFromWhereItStands) {
    NavMeshAgent* a = Agent({-10, 0, 5});
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Pos(a), {0, 0, -5}, NavMesh::AllAreas, path));
    // The path still begins at x = -10 while the agent now stands near -9, so its first corner
    // lies behind the agent.
    a->Move({1.0f, 0, 0});
    ASSERT_TRUE(a->SetPath(path));
    RunUntilStill(a, 15.0f);
    EXPECT_LT(Distance(Pos(a), Vector3(0, 0, -5)), 0.01f);
}

TEST_F(AgentScene, ResetPathStandsTheAgent) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    Seconds(1.0f);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->velocity(), Vector3(0.0f));
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    // Without a path the destination reads as the agent's own position, which goes with a
    // remaining distance of 0.
    EXPECT_EQ(a->destination(), Pos(a));
    const Vector3 stood = Pos(a);
    Seconds(1.0f);
    EXPECT_EQ(Pos(a), stood);
}

TEST_F(AgentScene, ManualMoveWhileStoppedStaysOnTheMeshAndKeepsThePath) {
    NavMeshAgent* a = Walker({-3, 0, -5}, {-3, 0, 5});
    Seconds(0.5f);
    a->Stop();
    const Vector3 from = Pos(a);
    // A leap forward along the body, as the jump attack does it frame by frame.
    const Vector3 forward = a->transform()->forward();
    for (int i = 0; i < 30; ++i) {
        // Move takes an offset and not a velocity, so the speed is multiplied by the frame time:
        // 30 frames of 3 / 60 m make the 1.5 m checked below.
        a->Move(forward * 3.0f * (1.0f / 60.0f));
        Frames(1);
    }
    EXPECT_NEAR(Distance(Pos(a), from), 1.5f, 0.01f);
    EXPECT_EQ(a->velocity(), Vector3(0.0f));
    EXPECT_TRUE(a->isStopped);

    // Up into the air and into the wall: it stays on the floor and on its side.
    a->Move({0, 1, 5});
    EXPECT_NEAR(Pos(a).y, 0.0f, 0.15f);
    // The wall's face is at z = -0.25 and the agent keeps its clearance from it. The lower limit
    // shows that the move was carried out up to the wall and not refused.
    EXPECT_LT(Pos(a).z, -0.5f);
    EXPECT_GT(Pos(a).z, -1.0f);

    a->Resume();
    RunUntilStill(a, 15.0f);
    EXPECT_LT(Distance(Pos(a), Vector3(-3, 0, 5)), 0.01f);
}

TEST_F(AgentScene, EnablingBindsToTheMeshWhereTheObjectStands) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    Seconds(0.5f);
    a->Stop();
    // Disabling gives up the place on the mesh, the path and the velocity together. Enabling later
    // binds again but brings no path back, so a destination has to be set anew.
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->velocity(), Vector3(0.0f));

    // Disabled, the object is code's to move; the agent leaves it be.
    a->transform()->SetPosition({4, 0.6f, -8});
    Frames(5);
    EXPECT_EQ(Pos(a), Vector3(4, 0.6f, -8));
    a->Stop();  // harmless while disabled
    a->Resume();
    EXPECT_FALSE(a->SetDestination({0, 0, 0}));

    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_NEAR(Pos(a).x, 4.0f, 1e-4f);
    EXPECT_NEAR(Pos(a).z, -8.0f, 1e-4f);
    // Binding keeps x and z but pulls the object from 0.6 down to the mesh; the tolerance allows
    // for the mesh not matching the floor's height exactly.
    EXPECT_NEAR(Pos(a).y, 0.0f, 0.15f);
    ASSERT_TRUE(a->SetDestination({4, 0, -12}));
    RunUntilStill(a, 5.0f);
    EXPECT_LT(Distance(Pos(a), Vector3(4, 0, -12)), 0.01f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AgentScene, AnAgentOffTheMeshRefusesAndSaysSo) {
    NavMeshAgent* a = Agent({50, 0, 50}, "Lost");
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NavMeshAgent on \"Lost\" is not close enough to the navigation mesh"));
    EXPECT_FALSE(a->SetDestination({0, 0, 5}));
    // An agent without a place on the mesh ignores Move, so the object stays exactly where it was.
    a->Move({1, 0, 0});
    EXPECT_EQ(Pos(a), Vector3(50, 0, 50));
    Frames(3);
    EXPECT_EQ(Pos(a), Vector3(50, 0, 50));
    // Once put back near the mesh by code it binds there.
    a->transform()->SetPosition({-10, 0, 5});
    // The position alone does not bind the agent; the frame that follows does.
    Frames(1);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AgentScene, AnObjectMovedByCodeTakesTheAgentAlongToTheSameTarget) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    Seconds(0.5f);
    a->transform()->SetPosition({0, 0, -8});  // a teleport while the agent is on
    Frames(1);
    EXPECT_LT(Distance(Pos(a), Vector3(0, 0, -8)), 0.2f);
    // The target outlives the teleport although the object is now on the other side of the wall,
    // where the old straight path is of no use.
    RunUntilStill(a, 15.0f);
    EXPECT_LT(Distance(Pos(a), Vector3(10, 0, 5)), 0.01f);
}

TEST_F(AgentScene, WarpPutsTheAgentOnTheMeshWithoutAPathAndARefusedOneChangesNothing) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    Seconds(0.5f);
    const Vector3 before = Pos(a), velocity = a->velocity();
    EXPECT_FALSE(a->Warp({60, 0, 0}));  // off the mesh
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not close enough to the navigation mesh"));
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->hasPath());
    // Exact equality for position and velocity: a refused warp must not even nudge the agent, and
    // the next frame goes on along the old path.
    EXPECT_EQ(Pos(a), before);
    EXPECT_EQ(a->velocity(), velocity);
    Frames(1);
    EXPECT_GT(Pos(a).x, before.x);  // walks on

    EXPECT_TRUE(a->Warp({5, 0.3f, -5}));
    // A successful warp drops the path; otherwise the agent would walk off from its new place,
    // which the ten frames below would show.
    EXPECT_FALSE(a->hasPath());
    EXPECT_NEAR(Pos(a).x, 5.0f, 1e-4f);
    EXPECT_NEAR(Pos(a).y, 0.0f, 0.15f);
    Frames(10);
    EXPECT_NEAR(Pos(a).x, 5.0f, 1e-4f);
}

// An enemy's code nudging its object every frame, or a moving platform it
// stands on, must not hold the agent back: it keeps its speed and is carried.
TEST_F(AgentScene, AnObjectShiftedEveryFrameIsCarriedAndKeepsItsSpeed) {
    for (bool byParent : {false, true}) {
        GameObject* deck = Create("Deck");
        NavMeshAgent* a = Agent({-10, 0, 5});
        // In the second pass the deck is moved and carries the agent as its child; in the first
        // the agent's own object is moved. Both shift it by 0.01 m a frame, or 0.6 m/s sideways.
        if (byParent) a->transform()->SetParent(deck->transform());
        ASSERT_TRUE(a->SetDestination({10, 0, 5}));
        Seconds(1.0f);
        for (int i = 0; i < 60; ++i) {
            (byParent ? deck : a->gameObject())->transform()->Translate({0, 0, 0.01f}, Space::World);
            Frames(1);
        }
        EXPECT_NEAR(Magnitude(a->velocity()), a->speed, 0.05f) << byParent;
        EXPECT_GT(Pos(a).x, -4.0f) << byParent;  // 6.2 m in 2 s from rest
        EXPECT_GT(Pos(a).z, 5.5f) << byParent;   // carried, though its target is still at z = 5
        EXPECT_TRUE(a->hasPath()) << byParent;
        engine::Destroy(deck);
        engine::Destroy(a->gameObject());
        Frames(1);
    }
}

TEST_F(AgentScene, NonFiniteInputsAreRefusedAndChangeNothing) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    Seconds(1.0f);
    struct Case {
        const char* what;
        void (*act)(NavMeshAgent*);
    } cases[] = {
        {"Move by NaN",
         [](NavMeshAgent* x) {
             x->Move({NAN, 0, 0});
         }},
        {"Move by an endless offset",
         [](NavMeshAgent* x) {
             x->Move({INFINITY, 0, 1});
         }},
        {"Move by an offset whose length overflows",
         [](NavMeshAgent* x) {
             // Both components are finite, but their squares overflow float, so a check of the
             // components alone would let this through.
             x->Move({1e30f, 0, 1e30f});
         }},
        {"SetVelocity to NaN",
         [](NavMeshAgent* x) {
             x->SetVelocity({0, NAN, 0});
         }},
        {"SetDestination at NaN",
         [](NavMeshAgent* x) {
             x->SetDestination({NAN, 0, 0});
         }},
        {"Warp to NaN",
         [](NavMeshAgent* x) {
             x->Warp({0, 0, NAN});
         }},
    };
    for (const Case& c : cases) {
        // No frame runs between this snapshot and the checks, so a difference can only come from
        // the call itself.
        const Vector3 before = Pos(a), velocity = a->velocity(), target = a->destination();
        c.act(a);
        EXPECT_EQ(Pos(a), before) << c.what;
        EXPECT_EQ(a->velocity(), velocity) << c.what;
        EXPECT_EQ(a->destination(), target) << c.what;
        EXPECT_TRUE(a->isOnNavMesh()) << c.what;
    }
    // Each refused call must log exactly one error, so the count equals the number of cases.
    EXPECT_EQ(log.Count(LogLevel::Error), std::size(cases)) << log.Dump();
    RunUntilStill(a, 15.0f);
    EXPECT_LT(Distance(Pos(a), Vector3(10, 0, 5)), 0.01f);
}

TEST_F(AgentScene, ASetVelocityIsWhereTheNextStepStarts) {
    NavMeshAgent* a = Walker({-10, 0, 5}, {10, 0, 5});
    Seconds(2.0f);
    ASSERT_NEAR(Magnitude(a->velocity()), 3.5f, 1e-3f);
    // Pushed back by 3 m/s: it goes on from 0.5 m/s and speeds up again.
    a->SetVelocity(a->velocity() - Vector3(3, 0, 0));
    Frames(1);
    // From 3.5 down to 0.5, then one frame of acceleration: 0.5 + 8 / 60 = 0.63 m/s.
    EXPECT_NEAR(Magnitude(a->velocity()), 0.5f + 8.0f / 60.0f, 1e-3f);
    Seconds(1.0f);
    EXPECT_NEAR(Magnitude(a->velocity()), 3.5f, 1e-3f);
}

TEST_F(AgentScene, AnUnreachableDestinationIsWalkedAsFarAsItGoes) {
    NavMeshAgent* a = Walker({-10, 0, -10}, {-10, 0, 10});
    EXPECT_FALSE(a->SetDestination({100, 0, 100}));  // nowhere near the mesh
    EXPECT_TRUE(a->hasPath());                       // the old path stays
    EXPECT_NEAR(a->destination().z, 10.0f, 1e-3f);

    Box("Island", {0, -0.5f, 30}, {6, 1, 6});  // 12 m beyond the floor's far edge
    // The mesh is rebuilt while the agent stands on it, so the agent has to find its place on the
    // new one.
    Build();
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({0, 0, 30}));
    // The island is on the mesh but not joined to the floor, so the destination is accepted with a
    // partial path. The earlier target was refused because no mesh was near it.
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    RunUntilStill(a, 20.0f);
    EXPECT_NEAR(Pos(a).z, 14.5f, 0.3f);  // the floor's far edge, facing the island
    EXPECT_NEAR(Pos(a).x, 0.0f, 1.0f);
    EXPECT_EQ(a->velocity(), Vector3(0.0f));
}

// Uses the plain fixture because each run builds its own scene. The walls are shifted to alternate
// sides so that the agents have to weave between them.
TEST_F(NavTest, AgentsMoveTheSameWayEveryRun) {
    auto run = [this]() {
        Floor(40, 40);
        for (int i = 0; i < 5; ++i) Wall({-12.0f + 6.0f * i, 0, (i % 2 ? 5.0f : -5.0f)}, 1, 20);
        Build();
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) {
            NavMeshAgent* a = Agent({-17.0f, 0, -15.0f + 6.0f * i});
            a->speed = 2.0f + 0.5f * i;
            // Starts and targets run in opposite order along z, so the routes cross, and the
            // different speeds vary when the agents meet.
            a->SetDestination({17.0f, 0, 15.0f - 6.0f * i});
            agents.push_back(a);
        }
        std::vector<Vector3> trace;
        for (int f = 0; f < 600; ++f) {
            Frames(1);
            for (NavMeshAgent* a : agents) trace.push_back(Pos(a));
            // Stopping, resuming and a manual move in the middle of the run bring those code paths
            // into the comparison too.
            if (f == 200) agents[2]->Stop();
            if (f == 300) agents[2]->Resume();
            if (f == 250) agents[4]->Move({0.3f, 0, 0.2f});
        }
        return trace;
    };
    const auto first = run();
    // The second run must start from the same state as the first, without its objects. The first
    // run's agent pointers are not used again; only its copied positions are.
    engine::Engine::Get().Reset();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    // Exact equality, since small differences could grow over the frames. With six agents per
    // frame, sample / 6 is the frame and the remainder the agent.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

}  // namespace
}  // namespace navtest
