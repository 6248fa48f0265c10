/*
 * Checks where the mesh comes from and when it changes: scene files and their navigation section,
 * colliders, geometry providers, and obstacles cut out while the scene runs. Static geometry
 * enters the mesh only at a rebuild, so those tests place shapes, rebuild and then query.
 * Obstacles need no rebuild but take effect during a frame, so those tests change an obstacle, run
 * frames and query after that. The generation number and the mesh fingerprint show whether the
 * mesh changed, where a path alone could not tell.
 */
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "nav_test_scene.h"

namespace navtest {

// Sends its agent off from the creation step: the mesh must already be there.
class NavProbe : public Component {
    KV_COMPONENT(NavProbe, Component)
public:
    // Both results are written in Awake and read by the test after loading. They stay false if the
    // object has no NavMeshAgent.
    bool onMeshAtCreation = false;
    bool destinationTaken = false;
    void Awake() override {
        auto* agent = GetComponent<NavMeshAgent>();
        onMeshAtCreation = agent && agent->isOnNavMesh();
        destinationTaken = agent && agent->SetDestination({-8, 0, -4});
    }
};

// The test below never adds this component in code; it comes with the scene file, which needs the
// type to be registered.
KV_REGISTER(NavProbe) {}

namespace {

TEST_F(NavTest, ASceneFileBuildsItsMeshBeforeTheCreationSteps) {
    ASSERT_TRUE(SceneManager::LoadSceneFile(kvtest::DataDir() / "nav/yard.scene.json")) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
    NavigationSystem& nav = NavigationSystem::Get();
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_FLOAT_EQ(nav.settings().agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(nav.settings().agentClimb, 0.3f);

    // The probe stored its results while the file was loading, so they tell whether the mesh was
    // there before the first frame this test runs.
    auto* probe = scene().FindObjectOfType<NavProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->onMeshAtCreation);
    EXPECT_TRUE(probe->destinationTaken);

    // The wall from the object, the floor from the section; the inactive wall is left out.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -3}, {0, 0, 3}, NavMesh::AllAreas, path));
    EXPECT_GE(path.corners.size(), 3u);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -10}, {0, 0, -3}, NavMesh::AllAreas, path));
    // Two corners mean a straight line, so nothing between these points has been built into the
    // mesh. This is where a wrongly included shape would show.
    EXPECT_EQ(path.corners.size(), 2u);
    // The section's strip is area 3 from side to side: walkable-only paths stop at it.
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 4}, {0, 0, 12}, 1, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The radius of the section: the wall's face is at z = 0.25, the mesh 0.4 further.
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0.5f}, hit, 1, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.z, 0.65f, 0.1f);

    // The crate cuts its place out from the start, and the soldier walks round it.
    EXPECT_FALSE(NavMesh::SamplePosition({-8, 0, -8}, hit, 0.5f, NavMesh::AllAreas));
    auto* soldier = probe->GetComponent<NavMeshAgent>();
    // Read before this test runs a frame, so it measures the route planned during loading, which
    // must already allow for the crate.
    EXPECT_GT(soldier->remainingDistance(), 8.05f);
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        const Vector3 p = Pos(soldier);
        ASSERT_FALSE(std::abs(p.x + 8) < 1.0f && std::abs(p.z + 8) < 1.0f) << p.x << ", " << p.z;
    }
    // The soldier comes to rest 0.5 m short of its destination. That is the expected distance, and
    // only 0.01 m of it is tolerance.
    EXPECT_NEAR(Distance(Pos(soldier), Vector3(-8, 0, -4)), 0.5f, 0.01f);
}

TEST_F(NavTest, BadSectionEntriesAreReportedAndKeepTheirDefaults) {
    scene().SetDocument(nlohmann::json::parse(R"({"objects": [], "navigation": {
        "agentRadius": -1, "tileSize": 3, "colour": "red", "agentSlope": 120,
        "boxes": [{"center": [0, -0.5, 0], "size": [10, 1, 10]}, {"size": "big"}, {"area": 40}]}})"));
    Build();
    // One warning for each bad entry: the radius, the tile size, the unknown key, the slope, the
    // second box's size and the third box's area. The first box is valid and must still give a
    // floor with its top at y = 0, which the sample at the end looks for.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6u) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_FLOAT_EQ(NavigationSystem::Get().settings().agentRadius, 0.5f);
    EXPECT_EQ(NavigationSystem::Get().settings().tileSize, 64);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.2f, NavMesh::AllAreas));
}

TEST_F(NavTest, TheMeshChangesOnlyWhenRebuilt) {
    Floor(20, 20);
    Build();
    // Placed after Build, so the mesh does not know of it. The path stays straight, with two
    // corners, even after ten frames, and bends only once Rebuild has run.
    Wall({0, 0, 0}, 12, 0.5f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    Frames(10);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    NavigationSystem::Get().Rebuild();
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_GE(path.corners.size(), 3u);
}

TEST_F(NavTest, APathFromBeforeARebuildIsPlannedAgainOnTheNewMesh) {
    Floor(20, 20);
    Build();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    // The stored path is a straight 10 m line across the place where this wall now stands.
    // Following its old corners would lead the agent through the wall.
    Wall({0, 0, 0}, 12, 0.5f);
    Build();
    NavMeshAgent* a = Agent({0, 0, -5});
    ASSERT_TRUE(a->SetPath(path));
    EXPECT_GT(a->remainingDistance(), 12.0f);  // round the new wall, not through it
    // RunUntilStill runs a frame before it first looks at the velocity, so an agent that has not
    // started yet is not taken for one that has arrived.
    RunUntilStill(a, 15.0f);
    EXPECT_LT(Distance(Pos(a), Vector3(0, 0, 5)), 0.01f);
}

TEST_F(NavTest, StaticBoxCollidersAreLevelGeometryWhenTheSceneAsks) {
    auto dir = kvtest::MakeTempDir("nav-colliders");
    // Ground and Wall are plain colliders and count as level geometry. Crate has a Rigidbody and
    // Zone is a trigger, so neither may block a path, although both stand across the straight
    // lines measured below.
    const char* objects = R"("objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [12, 2, 0.5]}}]},
        {"name": "Crate", "position": [0, 1, -8],
         "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 3]}}, {"type": "Rigidbody"}]},
        {"name": "Zone", "position": [0, 1, 8],
         "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 3], "isTrigger": true}}]}
    ])";
    // Each stream is a temporary that is destroyed at the end of its statement, which closes the
    // file before it is loaded.
    std::ofstream(dir / "On.scene.json") << "{\"navigation\": {\"staticColliders\": true}, " << objects << "}";
    std::ofstream(dir / "Off.scene.json") << "{" << objects << "}";
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "On.scene.json")) << log.Dump();
    // Gives -1 for a failed or partial path, a value that fails every length check below, so a
    // path that stops at an obstacle cannot pass for a short one.
    auto length = [](Vector3 from, Vector3 to) {
        NavMeshPath path;
        if (!NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path) ||
            path.status != NavMeshPathStatus::PathComplete)
            return -1.0f;
        float total = 0;
        for (std::size_t i = 1; i < path.corners.size(); ++i) total += Distance(path.corners[i - 1], path.corners[i]);
        return total;
    };
    EXPECT_GT(length({0, 0, -5}, {0, 0, 5}), 12.0f);            // round the wall
    EXPECT_NEAR(length({-8, 0, -8}, {8, 0, -8}), 16.0f, 0.1f);  // a body's collider moves: no obstacle
    EXPECT_NEAR(length({-8, 0, 8}, {8, 0, 8}), 16.0f, 0.1f);    // nor is a trigger
    // The same objects without the section give no mesh at all. This also shows that the mesh of
    // the scene loaded before does not linger.
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "Off.scene.json"));
    EXPECT_FALSE(NavigationSystem::Get().hasMesh());
}

// Every kind of static collider is level geometry: a mesh floor (wound either
// way), a boulder and a lying pipe that paths go round.
TEST_F(NavTest, StaticMeshSphereAndCapsuleCollidersAreLevelGeometryToo) {
    for (bool woundDown : {false, true}) {
        // Each winding gets an empty engine, so the floor of the first pass cannot stand in for a
        // missing one in the second. The document has to be set again after the reset.
        Engine::Get().Reset();
        scene().SetDocument(nlohmann::json::parse(R"({"navigation": {"staticColliders": true}})"));
        // From corner 0 to 1 is (20, 0, 0) and from 1 to 2 is (0, 0, 20). Their cross product has
        // y = -400, so the order 0, 1, 2 faces down and 0, 2, 1 faces up.
        std::vector<int> quad = woundDown ? std::vector<int>{0, 1, 2, 0, 2, 3} : std::vector<int>{0, 2, 1, 0, 3, 2};
        Create("Ground")->AddComponent<MeshCollider>()->SetMesh(
            {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, quad);
        GameObject* boulder = Create("Boulder");
        boulder->transform()->SetPosition({-5, 1, 0});
        boulder->AddComponent<SphereCollider>()->SetRadius(2.0f);
        GameObject* pipe = Create("Pipe");
        pipe->transform()->SetPosition({5, 0.5f, 0});
        auto* capsule = pipe->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(8.0f);
        capsule->SetDirection(0);  // from x = 1 to 9
        Build();
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, -5}, {-5, 0, 5}, NavMesh::AllAreas, path)) << woundDown;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        // The boulder's radius of 2 plus the agent's 0.5 forces the path about 2.5 m aside: 2 *
        // sqrt(6.25 + 25) is about 11.2 m, against 10 m straight.
        EXPECT_GT(Length(path), 11.0f) << woundDown;  // round the boulder
        ASSERT_TRUE(NavMesh::CalculatePath({5, 0, -5}, {5, 0, 5}, NavMesh::AllAreas, path)) << woundDown;
        // The nearer end is at x = 1, so the path turns near x = 0.5, 4.5 m aside: 2 * sqrt(20.25
        // + 25) is about 13.5 m.
        EXPECT_GT(Length(path), 13.0f) << woundDown;  // round the pipe's rounded nearer end
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 8}, hit, 0.2f, NavMesh::AllAreas)) << woundDown;
        EXPECT_NEAR(hit.position.y, 0.0f, 0.1f) << woundDown;
    }
}

TEST_F(NavTest, GeometryProvidersAddToEveryBuild) {
    // The scene holds no geometry of its own, so whether there is a mesh depends on this provider
    // alone. It is asked at each rebuild until it is removed by its id.
    const int id = NavigationSystem::AddGeometryProvider([](const Scene&, NavGeometry& g) {
        g.AddBox(Matrix4x4(1.0f), {0, -0.5f, 0}, {10, 1, 10}, kWalkableArea);
    });
    NavigationSystem::Get().Rebuild();
    EXPECT_TRUE(NavigationSystem::Get().hasMesh());
    NavigationSystem::RemoveGeometryProvider(id);
    NavigationSystem::Get().Rebuild();
    EXPECT_FALSE(NavigationSystem::Get().hasMesh());
}

// However large the geometry, a level that needs too many tiles is refused
// with an error; it is never built as some other, smaller level.
TEST_F(NavTest, GeometryTooLargeForTheTileCountIsRefused) {
    // The sizes fail in different ways: 3000 m is simply too large, 1e12 no longer fits a 32-bit
    // count, and the square of 1e38 overflows a float.
    for (float size : {3000.0f, 1e7f, 1e12f, 1e38f}) {
        // Without this, the error logged for one size would satisfy the check for the next.
        log.Clear();
        GameObject* huge = Box("Huge", {0, -0.5f, 0}, {size, 1, size});
        // Rebuild is called directly, because the Build helper asserts that a mesh exists.
        NavigationSystem::Get().Rebuild();
        EXPECT_FALSE(NavigationSystem::Get().hasMesh()) << size;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "tiles")) << size << log.Dump();
        engine::Destroy(huge);
        Frames(1);
    }
}

// A shape placed at a point that is not finite is left out with a warning;
// the rest of the level is built.
TEST_F(NavTest, GeometryThatIsNotFiniteIsLeftOut) {
    Floor(20, 20);
    Box("Lost", {NAN, 0, 0}, {1, 1, 1});
    Box("Far", {0, INFINITY, 0}, {1, 1, 1});
    Build();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not finite")) << log.Dump();
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
}

TEST_F(NavTest, AFewHundredBoxesMakeOneConnectedLevel) {
    Floor(100, 100);
    // The fixed seed gives the same boxes in each run, so a failure can be repeated.
    Random::Seed(7);
    for (int i = 0; i < 300; ++i) {
        const Vector3 at(Random::Range(-45.0f, 45.0f), 0, Random::Range(-45.0f, 45.0f));
        // Centres stay 3 m off both axes. With a half width of at most 1 m and the agent radius of
        // 0.5, at least 1.5 m remains open on each side of the cross roads. Skipped boxes draw no
        // sizes, so changing this limit changes all the boxes that follow.
        if (std::abs(at.x) < 3 || std::abs(at.z) < 3) continue;  // keep the cross roads open
        Wall(at, Random::Range(0.5f, 2.0f), Random::Range(0.5f, 2.0f), Random::Range(0.2f, 3.0f));
    }
    Build();
    EXPECT_GT(NavigationSystem::Get().polyCount(), 100);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-48, 0, 0}, {48, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -48}, {0, 0, 48}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

// Tiles are built in parallel and an unchanged level loads its kept mesh: the
// mesh must be the same bits whichever way it came about.
TEST_F(NavTest, TheMeshIsTheSameOnAnyNumberOfThreadsAndWhenKept) {
    Floor(60, 60);
    Random::Seed(3);
    // C++ leaves the order in which these arguments are evaluated open. That does not affect the
    // comparison, because the level is created once and all the builds below share it.
    for (int i = 0; i < 60; ++i)
        Wall({Random::Range(-28.0f, 28.0f), 0, Random::Range(-28.0f, 28.0f)}, Random::Range(0.5f, 3.0f),
             Random::Range(0.5f, 3.0f), Random::Range(0.2f, 3.0f));
    NavigationSystem& nav = NavigationSystem::Get();
    std::vector<uint64_t> prints;
    for (int threads : {1, 3, 16}) {
        NavigationSystem::SetBuildThreads(threads);
        // Without this, the second and third builds could load the mesh kept from the first, and
        // the thread counts would not be compared.
        NavigationSystem::ForgetKeptMeshes();
        Build();
        prints.push_back(nav.meshFingerprint());
    }
    Build();  // from the kept mesh
    prints.push_back(nav.meshFingerprint());
    EXPECT_GT(nav.polyCount(), 50);
    for (uint64_t p : prints) EXPECT_EQ(p, prints[0]);

    Wall({0, 0, 0}, 2, 2);  // a changed level is built, not loaded
    Build();
    EXPECT_NE(nav.meshFingerprint(), prints[0]);
}

// --- obstacles ----------------------------------------------------------------

class ObstacleScene : public NavTest {
protected:
    // The floor is built before any obstacle exists. The obstacles in these tests are cut out of
    // this finished mesh, with no further call to Build.
    void SetUp() override {
        NavTest::SetUp();
        Floor(20, 20);
        Build();
    }
    // The obstacle is centred on the given point, so a crate of height 2 needs y = 1 to stand on
    // the floor. Its hole appears only after a frame has run.
    NavMeshObstacle* Crate(const Vector3& at, const Vector3& size) {
        GameObject* go = Create("Crate");
        go->transform()->SetPosition(at);
        auto* o = go->AddComponent<NavMeshObstacle>();
        o->size = size;
        return o;
    }
    // A point counts as walkable if there is mesh within 0.3 m of it. Test points therefore need
    // to lie clearly inside or outside a hole.
    static bool Walkable(const Vector3& p) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, hit, 0.3f, NavMesh::AllAreas);
    }
    // The corner count tells the kind of path: 2 is a straight line, 3 or more goes round
    // something, and 0 means that no path was found.
    static std::size_t Corners(const Vector3& from, const Vector3& to) {
        NavMeshPath path;
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
        return path.corners.size();
    }
};

TEST_F(ObstacleScene, AnEnabledObstacleIsWalkedAroundAndADisabledOneIsNot) {
    NavMeshAgent* a = Agent({0, 0, -8});
    ASSERT_TRUE(a->SetDestination({0, 0, 8}));
    // The agent must already be walking when the crate appears, so that its path has to change on
    // the way.
    Seconds(0.5f);
    NavMeshObstacle* crate = Crate({0, 1, 0}, {6, 2, 1});
    EXPECT_EQ(Corners({0, 0, -5}, {0, 0, 5}), 2u);  // cut at the navigation step, not at once
    Frames(1);
    EXPECT_FALSE(Walkable({0, 0, 0}));
    EXPECT_GE(Corners({0, 0, -5}, {0, 0, 5}), 3u);
    // The whole trip is 16 m, and taking off the distance walked gives what would be left in a
    // straight line. At least 0.5 m more than that proves the agent has planned a way round the
    // crate.
    EXPECT_GT(a->remainingDistance(), 16.0f - Distance(Pos(a), Vector3(0, 0, -8)) + 0.5f);
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        const Vector3 p = Pos(a);
        ASSERT_FALSE(std::abs(p.x) < 3.0f && std::abs(p.z) < 0.5f) << p.x << ", " << p.z;
    }
    EXPECT_LT(Distance(Pos(a), Vector3(0, 0, 8)), 0.01f);

    crate->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(Walkable({0, 0, 0}));
    EXPECT_EQ(Corners({0, 0, -5}, {0, 0, 5}), 2u);
}

TEST_F(ObstacleScene, ACapsuleCutsARoundHole) {
    GameObject* go = Create("Pillar");
    go->transform()->SetPosition({3, 1, 3});
    auto* pillar = go->AddComponent<NavMeshObstacle>();
    pillar->shape = NavMeshObstacleShape::Capsule;
    pillar->radius = 1.0f;
    Frames(1);
    EXPECT_FALSE(Walkable({3, 0, 3}));
    // This point is 1.2 m from the axis, and the hole reaches 1.0 + 0.5 = 1.5 m. The diagonal
    // point below is 1.3 * sqrt(2), about 1.84 m away, and so outside it.
    EXPECT_FALSE(Walkable({4.2f, 0, 3}));  // within radius + agent radius
    EXPECT_TRUE(Walkable({5.0f, 0, 3}));
    EXPECT_TRUE(Walkable({4.3f, 0, 4.3f}));  // round, so the box's corner stays walkable
    go->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Walkable({3, 0, 3}));
}

TEST_F(ObstacleScene, ACutElsewhereLeavesWalkingAgentsAtTheirSpeed) {
    NavMeshAgent* a = Agent({-8, 0, -8});
    ASSERT_TRUE(a->SetDestination({-8, 0, 8}));
    // Gives the agent time to reach full speed. While it was still speeding up, a loss of speed
    // caused by a cut could not be told apart.
    Seconds(1.5f);
    ASSERT_NEAR(Magnitude(a->velocity()), a->speed, 1e-3f);
    // A crate far away on the other side is put down, moved and taken away.
    NavMeshObstacle* crate = Crate({6, 0.5f, 0}, {2, 1, 2});
    for (int i = 0; i < 3; ++i) {
        const uint64_t before = NavigationSystem::Get().generation();
        if (i == 1) crate->transform()->SetPosition({6, 0.5f, 3});
        if (i == 2) crate->SetEnabled(false);
        const float z = Pos(a).z;
        Frames(1);
        // Proves that the mesh did change in this frame. Otherwise an unchanged speed would say
        // nothing about cuts.
        ASSERT_NE(NavigationSystem::Get().generation(), before) << i;
        EXPECT_NEAR(Magnitude(a->velocity()), a->speed, 1e-3f) << i;
        // A frame lasts 1/60 s and the agent walks along z, so it must advance by speed / 60. This
        // catches a hold-up that the velocity alone would hide.
        EXPECT_NEAR(Pos(a).z - z, a->speed / 60.0f, 1e-3f) << i;
    }
}

TEST_F(ObstacleScene, ObstaclesCutAgainOnlyWhenMovedAppreciably) {
    NavMeshObstacle* crate = Crate({-4, 0.5f, 0}, {2, 1, 2});
    Frames(1);
    const uint64_t cut = NavigationSystem::Get().generation();
    crate->transform()->SetPosition({-3.95f, 0.5f, 0});
    Frames(1);
    // A shift of 0.05 m must not cause a new cut. The move of 8 m that follows must, filling the
    // old hole as well as making the new one.
    EXPECT_EQ(NavigationSystem::Get().generation(), cut);
    crate->transform()->SetPosition({4, 0.5f, 0});
    Frames(1);
    EXPECT_NE(NavigationSystem::Get().generation(), cut);
    EXPECT_TRUE(Walkable({-4, 0, 0}));
    EXPECT_FALSE(Walkable({4, 0, 0}));
}

TEST_F(ObstacleScene, AHugeObstacleCutsEveryTile) {
    for (auto shape : {NavMeshObstacleShape::Box, NavMeshObstacleShape::Capsule}) {
        NavMeshObstacle* crate = Crate({0, 0.5f, 0}, {1e12f, 1, 1e12f});
        crate->shape = shape;
        // The size passed to Crate describes the box, while the capsule goes by radius and height,
        // so all of them are set for both shapes.
        crate->radius = 1e12f;
        crate->height = 1.0f;
        Frames(1);
        EXPECT_FALSE(Walkable({-8, 0, -8})) << static_cast<int>(shape);
        EXPECT_FALSE(Walkable({8, 0, 8})) << static_cast<int>(shape);
        // The obstacle has to go before the next pass, or its hole would cover the floor and hide
        // a capsule that cuts nothing.
        engine::Destroy(crate->gameObject());
        Frames(2);
        EXPECT_TRUE(Walkable({8, 0, 8})) << static_cast<int>(shape);
    }
}

TEST_F(ObstacleScene, ADestroyedObstacleLeavesNoHole) {
    NavMeshObstacle* crate = Crate({2, 0.5f, 2}, {2, 1, 2});
    Frames(1);
    EXPECT_FALSE(Walkable({2, 0, 2}));
    // The obstacle is never disabled first, so its hole must be filled even though the component
    // itself is gone.
    engine::Destroy(crate->gameObject());
    Frames(2);
    EXPECT_TRUE(Walkable({2, 0, 2}));
}

// However wide the cut, an agent standing in it is put at its edge, the
// nearest mesh left, and plans again from there.
TEST_F(ObstacleScene, AnAgentInsideANewObstacleIsPutAtItsEdge) {
    for (float size : {2.0f, 6.0f, 10.0f}) {
        NavMeshAgent* a = Agent({0, 0, 0});
        ASSERT_TRUE(a->SetDestination({0, 0, 8}));
        // Halts the agent before a frame runs, so that any change of position comes from being put
        // at the edge and not from walking. It must still have a path afterwards.
        a->Stop();
        NavMeshObstacle* crate = Crate({0, 0.5f, 0}, {size, 1, size});
        Frames(1);
        EXPECT_TRUE(a->isOnNavMesh()) << size;
        EXPECT_TRUE(a->hasPath()) << size;
        const Vector3 p = Pos(a);
        // The larger of |x| and |z| measures how far out a point lies on a square round the
        // centre. For size 6 the edge is at 3 + 0.5 = 3.5, and values from 3.3 to 4.3 pass.
        const float edge = size * 0.5f + 0.5f;  // grown by the agent radius
        EXPECT_GE(std::max(std::abs(p.x), std::abs(p.z)), edge - 0.2f) << size;
        EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), edge + 0.8f) << size;
        engine::Destroy(crate->gameObject());
        engine::Destroy(a->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace navtest
