/*
 * Checks path finding and point sampling on meshes made from boxes placed in code. A test, or the
 * fixture it shares with others, places the geometry, calls Build, then compares what the NavMesh
 * queries return with distances worked out from the box sizes. The order matters, because the mesh
 * holds only the geometry present when it was built. The tolerances allow for mesh edges being
 * rounded to cells, so they belong to the expected values. One test also walks an agent and checks
 * it after each frame.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/math/mathf.h"

#include "nav_test_scene.h"

namespace navtest {
namespace {

// A 20 x 20 m floor with a 12 m wall across its middle (x -6..6, z -0.25..0.25).
class WallScene : public NavTest {
protected:
    // The base fixture comes first, because Create needs its scene, and both boxes must stand
    // before Build reads the geometry.
    void SetUp() override {
        NavTest::SetUp();
        Floor(20, 20);
        Wall(Vector3(0, 0, 0), 12, 0.5f);
        Build();
    }
};

// The straight line at x = 0 runs into the wall, so a valid path needs at least one turn between
// its two ends, which makes three corners.
TEST_F(WallScene, PathGoesAroundTheWall) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(Distance(path.corners.front(), Vector3(0, 0, -5)), 0.05f);
    EXPECT_LT(Distance(path.corners.back(), Vector3(0, 0, 5)), 0.05f);
    // Around an end of the wall, and no farther than the agent radius needs.
    EXPECT_FALSE(Crosses(path, {-6.1f, -0.3f}, {6.1f, 0.3f}));
    // The legs are taken to bend at x = 6.5, the wall's end at 6 plus the agent radius of 0.5.
    // That gives 2 * sqrt(42.25 + 25), about 16.4 m. The wall's thickness is not in this figure,
    // so the 0.6 m margin below has to cover it as well as the rounding.
    const float shortest = 2.0f * std::sqrt(6.5f * 6.5f + 5.0f * 5.0f);
    EXPECT_GT(Length(path), 12.0f);
    EXPECT_LT(Length(path), shortest + 0.6f);
    for (const Vector3& c : path.corners) EXPECT_NEAR(c.y, 0.0f, 0.15f);
}

// A failed query has to show it in three ways at once: a false result, the PathInvalid status and
// an empty corner list. A caller may look at just one of them.
TEST_F(WallScene, PointsOffTheMeshGiveAnInvalidPath) {
    struct Case {
        const char* what;
        Vector3 from, to;
    };
    // The first four cases put one end 5 m or more from the mesh, on different sides. The last two
    // use NaN and infinity, for which no nearest point exists.
    const Case cases[] = {
        {"source beside the floor", {30, 0, 0}, {0, 0, 5}}, {"source high above the floor", {0, 8, -5}, {0, 0, 5}},
        {"source under the floor", {0, -5, -5}, {0, 0, 5}}, {"target beside the floor", {0, 0, -5}, {-30, 0, 5}},
        {"source not a point", {NAN, 0, -5}, {0, 0, 5}},    {"target not a point", {0, 0, -5}, {0, INFINITY, 5}},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        path.corners = {Vector3(1.0f)};  // a previous result must not survive
        EXPECT_FALSE(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path)) << c.what;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid) << c.what;
        EXPECT_TRUE(path.corners.empty()) << c.what;
    }
}

// The start is 0.5 m too high and is lowered to the floor. The target at x = 9.8 is on the floor
// box but beyond the mesh, which ends at 10 - 0.5 = 9.5, so the path ends there and still counts
// as complete.
TEST_F(WallScene, StartsNearTheMeshAreTakenToIt) {
    NavMeshPath path;
    // An object's pivot a little above the floor, and one just inside the edge margin.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0.5f, -5}, {9.8f, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners.front().y, 0.0f, 0.15f);
    EXPECT_LE(path.corners.back().x, 9.5f + 0.05f);
}

TEST_F(NavTest, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
    Floor(20, 20);
    // A closed room around (5, 5): its floor is mesh, but no way leads in.
    Wall({5, 0, 3}, 5, 0.5f);
    // The walls overlap at the room's corners: this pair spans x = 2.5..7.5 and the next pair
    // spans z = 2.5..7.5, so no gap is left.
    Wall({5, 0, 7}, 5, 0.5f);
    Wall({3, 0, 5}, 0.5f, 5);
    Wall({7, 0, 5}, 0.5f, 5);
    Build();
    // Shows that the target itself lies on mesh. Without this, the partial path could come from a
    // missing target and not from the closed walls.
    NavMeshHit inside;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 5}, inside, 0.2f, NavMesh::AllAreas));

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {5, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_GE(path.corners.size(), 2u);
    const Vector3 end = path.corners.back();
    // The walls' outer faces are at 2.75 and 7.25, so an end past these limits cannot be in the
    // room. The mesh outside starts 0.5 m further out, at 2.25, which is 2.75 m from the centre
    // beside a wall and about 3.9 m at a corner.
    const bool outsideRoom = end.x < 2.8f || end.x > 7.2f || end.z < 2.8f || end.z > 7.2f;
    EXPECT_TRUE(outsideRoom) << end.x << ", " << end.z;
    EXPECT_LT(Distance(end, Vector3(5, 0, 5)), 4.0f);  // as near as the walls allow
}

// Build is left out on purpose here. Two path queries must log the warning once between them, and
// sampling must fail without logging an error.
TEST_F(NavTest, NoMeshMeansNoPathAndOneWarning) {
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(log.Count(LogLevel::Warning, "NavMesh.CalculatePath: there is no navigation mesh in this scene"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(NavTest, SamplingFindsTheNearestMeshPointWithinTheDistance) {
    Floor(20, 20);
    Box("Strip", {0, 0.05f, 5}, {20, 0.1f, 2}, 3);  // area 3 along z = 4..6
    Build();
    // Reach is measured to the nearest mesh point: from x = 13 the edge at 9.5 is 3.5 m away and
    // within 5, while from 15.6 it is 6.1 m away and is missed. Mask 1 allows area 0 alone, so a
    // point on the strip at z = 4.5 goes to the floor at the strip's edge, z = 4.
    struct Case {
        const char* what;
        Vector3 from;
        float maxDistance;
        int mask;
        bool hit;
        Vector3 at;
    };
    // The eroded floor edge lies at x = 9.5 (agent radius 0.5), give or take a cell.
    const Case cases[] = {
        {"above the floor", {3, 4, 3}, 5, NavMesh::AllAreas, true, {3, 0, 3}},
        {"beside the floor, within reach", {13, 0, 0}, 5, NavMesh::AllAreas, true, {9.5f, 0, 0}},
        {"beside the floor, out of reach", {15.6f, 0, 0}, 5, NavMesh::AllAreas, false, {}},
        {"above the floor, out of reach", {0, 6, 0}, 5, NavMesh::AllAreas, false, {}},
        {"on the strip, any area", {0, 0.1f, 5}, 5, NavMesh::AllAreas, true, {0, 0.1f, 5}},
        {"on the strip, walkable only", {0, 0.1f, 4.5f}, 5, 1, true, {0, 0, 4}},
        // No limit, or a huge one: the nearest point however far (and at once).
        {"high above, no limit", {-3, 50, -3}, Mathf::kInfinity, NavMesh::AllAreas, true, {-3, 0, -3}},
        {"far beside, a huge limit", {1e6f, 0, 1e6f}, 1e7f, NavMesh::AllAreas, true, {9.5f, 0, 9.5f}},
        {"not a position", {NAN, 0, 0}, 5, NavMesh::AllAreas, false, {}},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.from, hit, c.maxDistance, c.mask), c.hit) << c.what;
        EXPECT_EQ(hit.hit, c.hit) << c.what;
        if (!c.hit) continue;
        EXPECT_NEAR(hit.position.x, c.at.x, 0.2f) << c.what;
        EXPECT_NEAR(hit.position.y, c.at.y, 0.2f) << c.what;  // the strip's edge lies between the heights
        EXPECT_NEAR(hit.position.z, c.at.z, 0.35f) << c.what;
        // The reported distance must belong to the reported position. In the far case it is about
        // 1.4 million metres, where neighbouring floats are 0.125 apart, so there the two values
        // have to be identical.
        EXPECT_NEAR(hit.distance, Distance(c.from, hit.position), 1e-4f) << c.what;
        EXPECT_LE(hit.distance, c.maxDistance) << c.what;
    }
    NavMeshHit onStrip;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0.1f, 5}, onStrip, 1, NavMesh::AllAreas));
    // The hit reports its area as a mask bit, 1 << 3 = 8, and not as the index 3.
    EXPECT_EQ(onStrip.mask, 1 << 3);
}

// A strip of area 3 across the floor at z = -1..1, leaving a walkable gap at x > 6.
class AreaScene : public NavTest {
protected:
    // Mud spans x = -10..6, from the floor's edge to the gap, and is just 0.1 m high, so it can be
    // stepped onto. Pit covers x = -7..-3 and z = -8..-4.
    void SetUp() override {
        NavTest::SetUp();
        Floor(20, 20);
        Box("Mud", {-2, 0.05f, 0}, {16, 0.1f, 2}, 3);
        Box("Pit", {-5, 0.05f, -6}, {4, 0.1f, 4}, kNotWalkableArea);
        Build();
    }
};

// With all areas the way is the straight 10 m. Without area 3 it has to bend at about x = 6, which
// takes at least 2 * sqrt(36 + 25), about 15.6 m; the bound of 13 leaves room for moved edges.
TEST_F(AreaScene, AMaskWithoutAnAreaGoesAroundIt) {
    NavMeshPath all, walkable;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, all));
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, 1, walkable));
    EXPECT_EQ(all.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(walkable.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(Length(all), 10.0f, 0.3f);
    EXPECT_TRUE(Crosses(all, {-10, -1}, {6, 1}));
    EXPECT_FALSE(Crosses(walkable, {-10, -0.7f}, {5.7f, 0.7f}));  // edges move by up to 0.2 m
    EXPECT_GT(Length(walkable), 13.0f);

    // Only area 3 allowed: the start is not on it.
    NavMeshPath mudOnly;
    // The strip's nearer edge is 4 m from the start, too far for the start to be taken to it.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, 1 << 3, mudOnly));
}

TEST_F(AreaScene, NotWalkableAreaHasNoMesh) {
    NavMeshHit hit;
    // The pit reaches 2 m from this point on each side, so a hit within 0.5 m could only be mesh
    // inside the pit.
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 0.1f, -6}, hit, 0.5f, NavMesh::AllAreas));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -9.3f}, {-5, 0, -2.5f}, NavMesh::AllAreas, path));
    EXPECT_FALSE(Crosses(path, {-7, -8}, {-3, -4}));
}

// Every frame is checked, because an agent that cuts a corner would still arrive correctly. The 8
// s are ample for a way of some 16 m at 6 m/s.
TEST_F(AreaScene, AnAgentWithAMaskNeverSetsFootOnTheArea) {
    NavMeshAgent* agent = Agent({0, 0, -5});
    agent->areaMask = 1;
    agent->speed = 6;
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        const Vector3 p = Pos(agent);
        ASSERT_FALSE(p.x < 5.7f && p.z > -0.7f && p.z < 0.7f) << "frame " << i << " at " << p.x << ", " << p.z;
    }
    // Floor polygons that touch the raised strip lean a little towards it.
    const Vector3 end = Pos(agent);
    EXPECT_LT(Distance(Vector2(end.x, end.z), Vector2(0, 5)), 0.01f);
    EXPECT_NEAR(end.y, 0.0f, 0.1f);
}

TEST_F(NavTest, BoxesAreSolidWithMeshOnlyOnTop) {
    Floor(30, 10);
    Box("Block", {-6, 2, 0}, {4, 4, 4});
    Box("Turned block", {6, 2, 0}, {4, 4, 4})->transform()->SetEulerAngles({0, 45, 0});
    Build();
    // The blocks reach at least 2 m sideways from their centres and 4 m up. Within 1 m of the
    // centre at floor level, a hit could therefore only be mesh inside the block.
    for (float x : {-6.0f, 6.0f}) {
        NavMeshHit hit;
        // Headroom inside a hollow 4 m box would be walkable: there must be none.
        EXPECT_FALSE(NavMesh::SamplePosition({x, 0, 0}, hit, 1.0f, NavMesh::AllAreas)) << x;
        ASSERT_TRUE(NavMesh::SamplePosition({x, 4.5f, 0}, hit, 1.0f, NavMesh::AllAreas)) << x;
        EXPECT_NEAR(hit.position.y, 4.0f, 0.1f) << x;
    }
}

TEST_F(NavTest, ClimbAndSlopeComeFromTheSceneData) {
    // The settings must be in the document before Build, which reads them. A climb of 0.4 lies
    // between the two step heights, 0.3 and 0.6.
    scene().SetDocument(
        nlohmann::json::parse(R"({"objects": [], "navigation": {"agentClimb": 0.4, "agentSlope": 30}})"));
    Floor(30, 10);
    // Platforms one step up from the floor, apart from each other.
    Box("Low step", {-10, 0.15f, 0}, {8, 0.3f, 8});
    Box("High step", {8, 0.3f, 0}, {8, 0.6f, 8});
    struct Case {
        const char* what;
        Vector3 target;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {"0.3 m step", {-10, 0.3f, 0}, NavMeshPathStatus::PathComplete},
        {"0.6 m step", {8, 0.6f, 0}, NavMeshPathStatus::PathPartial},
    };
    Build();
    for (const Case& c : cases) {
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 4.6f}, c.target, NavMesh::AllAreas, path)) << c.what;
        EXPECT_EQ(path.status, c.status) << c.what;
    }
}

TEST_F(NavTest, SteepSlopesAreNotWalkable) {
    scene().SetDocument(nlohmann::json::parse(R"({"objects": [], "navigation": {"agentSlope": 30}})"));
    Floor(40, 10);
    // Thin ramps through the floor, tilted about x: half of each rises above it.
    Vector3 onRamp[2];
    const float angles[2] = {20.0f, 40.0f};
    for (int i = 0; i < 2; ++i) {
        GameObject* ramp = Box(i == 0 ? "Gentle" : "Steep", {i == 0 ? -8.0f : 8.0f, 0, 0}, {4, 0.1f, 8});
        ramp->transform()->SetEulerAngles({angles[i], 0, 0});
        // One end of the ramp rises and the other sinks below the floor, so the far end is tried
        // if this one is under it. At 20 degrees the point is about 2.5 * sin(20) + 0.05 = 0.9 m
        // up, which keeps the floor out of the 0.3 m search below.
        onRamp[i] = ramp->transform()->TransformPoint({0, 0.05f, 2.5f});
        if (onRamp[i].y < 0) onRamp[i] = ramp->transform()->TransformPoint({0, 0.05f, -2.5f});
        ASSERT_GT(onRamp[i].y, 0.8f);
    }
    Build();
    NavMeshHit gentle, steep;
    EXPECT_TRUE(NavMesh::SamplePosition(onRamp[0], gentle, 0.3f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition(onRamp[1], steep, 0.3f, NavMesh::AllAreas));
}

TEST_F(NavTest, PathsAreTheSameEveryTime) {
    auto run = [this]() {
        Floor(30, 30);
        // The walls stand at x = -10, -6, ... 10 and reach alternately from z = -10 to 2 and from
        // -2 to 10. Each one blocks z = 0, so the path has to wind through them and gets many
        // corners to compare.
        for (int i = 0; i < 6; ++i) Wall({-10.0f + 4.0f * i, 0, (i % 2 ? 4.0f : -4.0f)}, 1, 12);
        Build();
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({-13, 0, 0}, {13, 0, 0}, NavMesh::AllAreas, path));
        return path.corners;
    };
    const auto first = run();
    // Empties the scene, so that the second run builds the same level and not a second set of
    // boxes on top of the first. The corners are then compared exactly, without a tolerance.
    engine::Engine::Get().Reset();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_GE(first.size(), 6u);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

}  // namespace
}  // namespace navtest
