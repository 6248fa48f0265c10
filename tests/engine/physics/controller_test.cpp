/*
 * Moves a CharacterController in small steps among blocks built on the spot and compares where the
 * capsule ends up, what it reports and what blocks it. The fixture settles the player on a floor
 * whose top is y = 0 before a test body runs. The tests add obstacles where needed, push the
 * player with Walk or single moves, and read the result through Pos and Feet. Expected positions
 * are worked out from block faces, the radius and the skin, so a change to the fixture's sizes
 * shifts them.
 */
#include <cmath>
#include <string>

#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "level_blocks.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// The player's capsule: radius 0.4, height 1.8, skin 0.08, origin at its centre.
class ControllerTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Block("Floor", {0, -0.5f, 0}, {40, 1, 40});
        player = Create("Player");
        player->SetLayer(8);
        // Half the height plus the skin, 0.9 + 0.08, puts the feet one skin above the floor, where
        // a settled capsule rests.
        player->transform()->SetPosition({0, 0.98f, 0});
        cc = player->AddComponent<CharacterController>();
        cc->SetRadius(0.4f);
        cc->SetHeight(1.8f);
        Settle();
    }
    static GameObject* Block(const std::string& name, const Vector3& pos, const Vector3& size,
                             const Vector3& euler = {}) {
        return physicstest::Block(name, pos, size, euler);
    }
    // Moves per frame of 1/60 s, pressing down like gravity would.
    void Walk(const Vector3& perSecond, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The frame runs before the move, so the move belongs to that frame's time. At 3 m/s a
            // move is 0.05 m, and 60 frames cover 3 m.
            Frames(1);
            cc->Move(Vector3(perSecond.x, perSecond.y - 5.0f, perSecond.z) / 60.0f);
        }
    }
    void Settle() { Walk({0, 0, 0}, 10); }
    Vector3 Pos() const { return player->transform()->position(); }
    float Feet() const { return Pos().y - 0.9f; }

    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(ControllerTest, LandsAndStandsOnTheGroundAtItsSkin) {
    player->transform()->SetPosition({0, 4, 0});
    bool landed = false;
    for (int i = 0; i < 120 && !landed; ++i) {
        Frames(1);
        const CollisionFlags flags = cc->Move({0, -0.2f, 0});
        landed = HasFlag(flags, CollisionFlags::Below);
    }
    ASSERT_TRUE(landed);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(), cc->skinWidth, 1e-4f);
    EXPECT_EQ(cc->groundCollider()->gameObject()->name(), "Floor");
    EXPECT_NEAR(cc->groundNormal().y, 1.0f, 1e-5f);
    // Standing: pressing down moves nothing and keeps it grounded.
    Settle();
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(Feet(), cc->skinWidth, 1e-4f);
    // A move up leaves the ground.
    EXPECT_EQ(cc->Move({0.1f, 0.5f, 0}), CollisionFlags::None);
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(ControllerTest, ClimbsAStepUpToStepOffsetAndNoHigher) {
    // The step offset is 0.3 m and the skin 0.08 m: a 0.35 m step is too high.
    struct Case {
        float height;
        bool climbs;
    } cases[] = {{0.25f, true}, {0.35f, false}, {0.5f, false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        // The step's front face is at z = 2. Steps are 4 m wide and 6 m apart, so a lane holds
        // just its own step.
        Block("Step", {x, c.height * 0.5f, 3}, {4, c.height, 2});
        player->transform()->SetPosition({x, 0.98f, 0});
        Settle();
        Walk({0, 0, 3}, 60);
        if (c.climbs) {
            EXPECT_GT(Pos().z, 2.5f) << c.height;
            EXPECT_NEAR(Feet(), c.height + cc->skinWidth, 1e-3f) << c.height;
            EXPECT_TRUE(cc->isGrounded()) << c.height;
            EXPECT_EQ(cc->groundCollider()->gameObject()->name(), "Step") << c.height;
        } else {
            // Against the edge, a skin away: a low edge meets the capsule's rounded bottom.
            const float r = 0.4f + cc->skinWidth, below = std::max(0.0f, r - c.height);
            // r is both the radius with its skin and the height of the lower sphere's centre. For
            // 0.35 m the edge lies 0.13 below that centre, so the capsule stops sqrt(0.48 * 0.48 -
            // 0.13 * 0.13) = 0.462 short, at z = 1.538; for 0.5 m it meets the straight side and
            // stops at 1.52.
            EXPECT_NEAR(Pos().z, 2.0f - std::sqrt(r * r - below * below), 1e-3f) << c.height;
            EXPECT_NEAR(Feet(), cc->skinWidth, 1e-3f) << c.height;
        }
        x += 6.0f;
    }
}

TEST_F(ControllerTest, SlidesAlongAWallAndIntoCorners) {
    Block("Wall", {0, 1, 3}, {20, 2, 1});
    // Diagonally into the wall: the part along it remains.
    Walk({2, 0, 2}, 120);
    // The wall's near face is at z = 2.5, so the centre stops at 2.02.
    EXPECT_NEAR(Pos().z, 2.5f - 0.4f - cc->skinWidth, 1e-3f);
    EXPECT_NEAR(Pos().x, 4.0f, 0.05f);
    EXPECT_TRUE(cc->isGrounded());
    // Into a corner: it stops there.
    Block("Side", {5.5f, 1, 0}, {1, 2, 10});
    Walk({2, 0, 2}, 60);
    EXPECT_NEAR(Pos().x, 5.0f - 0.4f - cc->skinWidth, 1e-3f);
    EXPECT_NEAR(Pos().z, 2.5f - 0.4f - cc->skinWidth, 1e-3f);
    // Along a wall at 30 degrees: it follows the wall.
    player->transform()->SetPosition({-10, 0.98f, -1.2f});
    Block("Slanted", {-10, 1, 0}, {20, 2, 1}, {0, 30, 0});
    Settle();
    Walk({0, 0, 3}, 10);  // up against it
    // Measured from contact, so the approach does not tilt the direction tested below.
    const Vector3 start = Pos();
    Walk({0, 0, 3}, 120);
    const Vector3 moved = Pos() - start;
    EXPECT_LT(std::abs(glm::dot(glm::normalize(Vector3(moved.x, 0, moved.z)), Euler(0, 30, 0) * Vector3(0, 0, 1))),
              0.02f);  // at right angles to the wall's normal
}

TEST_F(ControllerTest, WalksUpGentleSlopesButNotSteepOnes) {
    // Ramps rising along +z: 25 and 60 degrees.
    Block("Gentle", {0, 0, 6}, {3, 0.2f, 8}, {-25, 0, 0});
    Block("Steep", {8, 0, 6}, {3, 0.2f, 8}, {-60, 0, 0});
    Walk({0, 0, 3}, 180);
    EXPECT_GT(Feet(), 1.0f);
    EXPECT_TRUE(cc->isGrounded());
    // A plane tilted by 25 degrees has a normal with y = cos 25 = 0.906, which shows that the
    // player still stands on the ramp and not on the floor.
    EXPECT_NEAR(cc->groundNormal().y, std::cos(glm::radians(25.0f)), 1e-3f);

    player->transform()->SetPosition({8, 0.98f, 0});
    Settle();
    Walk({0, 0, 3}, 120);
    // The ramp's upper end is about 3.5 m high, so this bound allows a small rise at its foot but
    // no climb.
    EXPECT_LT(Feet(), 0.6f);
}

TEST_F(ControllerTest, VelocityIsTheLastMoveOverTheFrameTime) {
    Frames(1);
    const Vector3 before = Pos();
    cc->Move({0.05f, 0, 0.1f});
    const Vector3 moved = Pos() - before;
    EXPECT_NEAR(moved.x, 0.05f, 1e-5f);
    EXPECT_NEAR(cc->velocity().x, moved.x / Time::deltaTime(), 1e-3f);
    EXPECT_NEAR(cc->velocity().z, moved.z / Time::deltaTime(), 1e-3f);
    // Blocked motion has no velocity.
    Block("Wall", {0, 1, 1.0f}, {4, 2, 0.5f});
    // 30 frames ask for 1.5 m, but the wall's face at z = 0.75 stops the player early, so the last
    // move has no z part left.
    Walk({0, 0, 3}, 30);
    EXPECT_NEAR(cc->velocity().z, 0.0f, 1e-3f);
}

TEST_F(ControllerTest, ATransformSetByCodeSticksAndMovesItsCollider) {
    player->transform()->SetPosition({10, 5, 10});
    RaycastHit hit;
    // 256 is 1 << 8, the player's layer alone. No frame runs after SetPosition, so the query has
    // to see the new pose at once.
    ASSERT_TRUE(Physics::Raycast({10, 20, 10}, {0, -1, 0}, hit, 30, 256));
    EXPECT_EQ(hit.collider.get(), cc);
    EXPECT_NEAR(hit.point.y, 5.9f, 1e-4f);
    cc->Move({0, -0.01f, 0});
    EXPECT_NEAR(Pos().x, 10.0f, 1e-6f);
    EXPECT_NEAR(Pos().y, 4.99f, 1e-5f);
    // Teleported into a block: the next move steps out of it instead of sticking.
    Block("Crate", {10, 0.5f, 10.8f}, {1, 1, 1});
    // The crate's face is at z = 10.3 and the capsule reaches 10.4, an overlap of 0.1 m.
    player->transform()->SetPosition({10, 0.98f, 10});
    cc->Move({0, -0.01f, 0});
    EXPECT_LT(Pos().z, 10.3f - 0.4f);
}

TEST_F(ControllerTest, HeadBumpsAndDisabledControllers) {
    Block("Ceiling", {0, 2.5f, 0}, {4, 0.2f, 4});
    const CollisionFlags flags = cc->Move({0, 1, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    // The head starts at 1.88 and stops a skin below the ceiling's underside, so 0.44 m of the
    // requested 1 m is made.
    EXPECT_NEAR(Pos().y + 0.9f, 2.4f - cc->skinWidth, 1e-4f);

    cc->SetEnabled(false);
    const Vector3 before = Pos();
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Pos(), before);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive controller")) << log.Dump();
    EXPECT_FALSE(Physics::CheckSphere(Pos(), 0.1f, 256));
}

TEST_F(ControllerTest, OtherLayersCanBeWalkedThrough) {
    GameObject* body = Create("DeadBody");
    body->SetLayer(12);
    body->transform()->SetPosition({0, 0.5f, 2});
    body->AddComponent<BoxCollider>()->SetSize({4, 1, 0.5f});
    Physics::IgnoreLayerCollision(8, 12);
    Walk({0, 0, 3}, 60);
    EXPECT_GT(Pos().z, 2.5f);
    // Triggers never block it either.
    GameObject* zone = Create("Zone");
    zone->transform()->SetPosition({0, 1, 5});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({4, 4, 1});
    box->SetIsTrigger(true);
    Walk({0, 0, 3}, 60);
    // The zone spans z = 4.5 to 5.5; the second walk goes on from about z = 3 to about 6.
    EXPECT_GT(Pos().z, 5.5f);
}

}  // namespace
