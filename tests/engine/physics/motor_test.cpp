/*
 * Drives a CharacterMotor and its CharacterController through simulated frames, then checks where
 * the player ends up and how fast it moves. Each test starts from a fresh fixture whose player has
 * already been given half a second to settle on a flat floor. A test writes input, limits or a new
 * position, advances time with Frames or Seconds, and then compares the motor's own velocity, the
 * controller's velocity and the transform. Input has to be set before the frames that should act
 * on it. The last test builds the same two components from JSON instead.
 */
#include <cmath>
#include <string>

#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/character_motor.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_data.h"
#include "level_blocks.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// The player as the game sets it up: a controller and a motor on "Player",
// speeds set to the free-run 5 m/s.
class MotorTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The floor's top lies at y = 0: centre -0.5 plus half of the 1 m thickness. Feet() can
        // therefore be compared directly with the skin width.
        floor = Block("Floor", {0, -0.5f, 0}, {60, 1, 60});
        player = Create("Player");
        player->SetLayer(8);
        // Half the height of 1.8 is 0.9, so the feet start 0.1 above the floor and the frames at
        // the end of SetUp let the player drop onto it.
        player->transform()->SetPosition({0, 1.0f, 0});
        cc = player->AddComponent<CharacterController>();
        cc->SetRadius(0.4f);
        cc->SetHeight(1.8f);
        motor = player->AddComponent<CharacterMotor>();
        SetSpeed(5.0f);
        Frames(30);
    }
    void SetSpeed(float speed) {
        // With all three limits equal, the speed does not depend on which way the player faces.
        motor->movement.maxForwardSpeed = motor->movement.maxSidewaysSpeed = motor->movement.maxBackwardsSpeed = speed;
    }
    static GameObject* Block(const std::string& name, const Vector3& pos, const Vector3& size,
                             const Vector3& euler = {}) {
        return physicstest::Block(name, pos, size, euler);
    }
    Vector3 Pos() const { return player->transform()->position(); }
    // 0.9 is half the controller height given in SetUp; the two must change together.
    float Feet() const { return Pos().y - 0.9f; }
    // Taken from the controller, not from motor->movement, so a test can check one against the
    // other. The vertical part is dropped so that falling does not count as running.
    float HorizontalSpeed() const { return Magnitude(Vector3(cc->velocity().x, 0, cc->velocity().z)); }

    GameObject* floor = nullptr;
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    CharacterMotor* motor = nullptr;
};

// The push along +x is set while control is off, so an x that stays at 2 shows the input is
// ignored in the air and on landing, while gravity still acts.
TEST_F(MotorTest, FallsAndLandsWithControlOff) {
    player->transform()->SetPosition({2, 6, 2});
    motor->canControl = false;
    motor->inputMoveDirection = {1, 0, 0};
    Frames(10);
    EXPECT_FALSE(motor->IsGrounded());
    EXPECT_LT(cc->velocity().y, -1.0f);
    EXPECT_LT(motor->movement.velocity.y, -1.0f);
    Seconds(2.0f);
    EXPECT_TRUE(motor->IsGrounded());
    // At rest the capsule hovers one skin width above the surface instead of touching it.
    EXPECT_NEAR(Feet(), cc->skinWidth, 1e-3f);
    EXPECT_NEAR(Pos().x, 2.0f, 1e-4f);  // no input reached it
    EXPECT_NEAR(Pos().z, 2.0f, 1e-4f);
    // Standing: never sinking as the fall watcher would read it.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_GT(cc->velocity().y, -0.1f) << i;
        // The motor's own vertical speed must be exactly zero at rest, while the controller's may
        // show a slight downward motion.
        ASSERT_EQ(motor->movement.velocity.y, 0.0f) << i;
    }
    // The fall is capped at the maximum fall speed.
    player->transform()->SetPosition({2, 200, 2});
    Seconds(3.0f);
    EXPECT_NEAR(motor->movement.velocity.y, -motor->movement.maxFallSpeed, 1e-3f);
}

// Input is a world direction, but the limits apply relative to where the player faces. Turned to
// +x, a push along +z is therefore sideways.
TEST_F(MotorTest, RunsAtTheSpeedAllowedInEachDirection) {
    motor->movement.maxForwardSpeed = 6.0f;
    motor->movement.maxSidewaysSpeed = 3.0f;
    motor->movement.maxBackwardsSpeed = 2.0f;
    player->transform()->SetRotation(Euler(0, 90, 0));  // facing +x
    struct Case {
        Vector3 input;
        float speed;
    } cases[] = {
        {{1, 0, 0}, 6.0f},                                                       // forward
        {{-1, 0, 0}, 2.0f},                                                      // backwards
        {{0, 0, 1}, 3.0f},                                                       // sideways
        {{0.5f, 0, 0}, 3.0f},                                                    // half a push, half the speed
        {Normalized(Vector3(1, 0, 1)), 1.0f / std::sqrt(0.5f / 36 + 0.5f / 9)},  // the ellipse between
    };
    // Each case starts at the speed the last one left. The biggest change, 6 forward to 2
    // backward, is 8 m/s and takes about 0.27 s at 30 m/s², so one second is enough to settle. The
    // diagonal case gives 1 / sqrt(0.0139 + 0.0556), about 3.79 m/s.
    for (const Case& c : cases) {
        motor->inputMoveDirection = c.input;
        Seconds(1.0f);
        EXPECT_NEAR(HorizontalSpeed(), c.speed, 0.01f) << c.input.x << " " << c.input.z;
        EXPECT_NEAR(Magnitude(Vector3(motor->movement.velocity.x, 0, motor->movement.velocity.z)), c.speed, 0.01f);
        EXPECT_TRUE(motor->IsGrounded());
        EXPECT_GT(cc->velocity().y, -0.1f);
    }
    // Acceleration is limited: from rest to 6 m/s at 30 m/s² takes 0.2 s.
    motor->inputMoveDirection = Vector3(0.0f);
    // Coming to a full stop first makes the next measurement start from rest.
    Seconds(1.0f);
    EXPECT_LT(HorizontalSpeed(), 0.01f);
    motor->inputMoveDirection = {1, 0, 0};
    Frames(6);
    // Six frames at 60 per second are 0.1 s, so the speed should be 3 m/s, still below the limit
    // of 6.
    EXPECT_NEAR(HorizontalSpeed(), 30.0f * 6 / 60.0f, 0.05f);
    // Control off: no input is followed, and the game can stop it dead.
    Seconds(1.0f);
    motor->canControl = false;
    motor->movement.velocity = Vector3(0.0f);
    const Vector3 stopped = Pos();
    Frames(30);
    EXPECT_LT(Distance(Pos(), stopped), 1e-3f);
}

TEST_F(MotorTest, StaysOnTheGroundDownStairsAndFallsOffLedges) {
    // Three steps down of 0.25 m along +z, then a 3 m drop.
    Block("Top", {0, 0.125f, 3}, {4, 1.25f, 2});
    // The tops of the steps are at 0.75, 0.5 and 0.25, and they meet at z = 4 and z = 6. The last
    // one ends at z = 8.
    Block("Mid", {0, 0.0f, 5}, {4, 1.0f, 2});
    Block("Low", {0, -0.125f, 7}, {4, 0.75f, 2});
    floor->transform()->SetPosition({0, -3.5f, 0});
    // The feet start 0.08 above the top step, as 0.98 is the half height 0.9 plus that gap.
    player->transform()->SetPosition({0, 0.75f + 0.98f, 3});
    Frames(10);
    ASSERT_TRUE(motor->IsGrounded());
    motor->inputMoveDirection = {0, 0, 1};
    bool fell = false;
    while (Pos().z < 9.0f) {
        Frames(1);
        if (Pos().z < 8.0f) {
            // Being airborne for a single frame at a step's edge fails the test. Past z = 8 the
            // rounded capsule bottom may still rest on the edge, so there the loop only notes that
            // the fall happened at some point.
            ASSERT_TRUE(motor->IsGrounded()) << Pos().z;
        } else if (!motor->IsGrounded()) {
            fell = true;
        }
    }
    EXPECT_TRUE(fell);
    Seconds(1.5f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_NEAR(Feet(), -3.0f + cc->skinWidth, 1e-3f);
}

TEST_F(MotorTest, JumpsSlidesAndRidesPlatforms) {
    // A jump of base height 1.
    motor->inputJump = true;
    float top = Feet();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The button is down for the first frame only, so the peak is compared with the base
        // height alone.
        motor->inputJump = false;
        top = std::max(top, Feet());
    }
    EXPECT_NEAR(top - cc->skinWidth, motor->jumping.baseHeight, 0.1f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_FALSE(motor->IsJumping());

    // On a 60 degree slope it slides down, whatever it is told.
    Block("Slope", {10, 2, 0}, {4, 0.2f, 10}, {-60, 0, 0});
    // The slope rises towards +z, so the input set next pushes uphill. Ending at a smaller z than
    // the start shows that sliding wins over the input.
    player->transform()->SetPosition({10, 7.0f, 1.2f});
    motor->inputMoveDirection = {0, 0, 1};
    Seconds(1.0f);
    EXPECT_LT(Pos().z, 1.0f);
    EXPECT_LT(Pos().y, 5.0f);

    // A lift carries it up and a turntable turns it.
    player->transform()->SetPosition({-10, 1.3f, -10});
    motor->inputMoveDirection = Vector3(0.0f);
    // Clears the speed gained on the slope, which would otherwise carry over to the lift.
    motor->movement.velocity = Vector3(0.0f);
    GameObject* lift = Block("Lift", {-10, 0.1f, -10}, {3, 0.2f, 3});
    Seconds(0.5f);
    // The floor also extends under this spot, so the test first makes sure that the player stands
    // on the lift.
    ASSERT_EQ(cc->groundCollider(), lift->GetComponent<Collider>());
    const Vector3 start = Pos();
    for (int i = 0; i < 60; ++i) {
        // The lift moves before each frame: 60 steps of 0.02 and 0.01 give the 1.2 m across and
        // 0.6 m up checked below.
        lift->transform()->SetPosition(lift->transform()->position() + Vector3(0.02f, 0.01f, 0));
        Frames(1);
    }
    EXPECT_NEAR(Pos().x - start.x, 1.2f, 0.05f);
    EXPECT_NEAR(Pos().y - start.y, 0.6f, 0.05f);
    EXPECT_TRUE(motor->IsGrounded());
    const float yaw = player->transform()->eulerAngles().y;
    for (int i = 0; i < 30; ++i) {
        lift->transform()->Rotate({0, 1, 0}, 1.0f, Space::World);
        Frames(1);
    }
    // DeltaAngle takes the shortest way round, so the result holds even if the yaw passes 360
    // degrees during the 30 one-degree turns.
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, player->transform()->eulerAngles().y), 30.0f, 2.0f);
}

TEST_F(MotorTest, RecordsComeFromSceneData) {
    auto data = nlohmann::json::parse(R"({
      "name": "Walker", "position": [20, 1, 20],
      "components": [
        {"type": "CharacterController", "fields": {"radius": 0.3, "height": 1.6, "stepOffset": 0.2}},
        {"type": "CharacterMotor", "fields": {"canControl": false,
          "movement": {"maxForwardSpeed": 3, "gravity": 20},
          "sliding": {"enabled": false}}}]})");
    auto tmpl = Template::FromJson(data);
    GameObject* walker = Instantiate(tmpl.get(), Vector3(20, 1, 20), kIdentity);
    // Checked before the faulty record is loaded, since that one is meant to add warnings to the
    // same log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
    auto* m = walker->GetComponent<CharacterMotor>();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->canControl);
    EXPECT_EQ(m->movement.maxForwardSpeed, 3.0f);
    EXPECT_EQ(m->movement.gravity, 20.0f);
    EXPECT_EQ(m->movement.maxSidewaysSpeed, 10.0f);  // not given: the default
    EXPECT_FALSE(m->sliding.enabled);
    EXPECT_FLOAT_EQ(walker->GetComponent<CharacterController>()->stepOffset, 0.2f);

    // This record has two faults, a misspelt field inside "movement" and a motor without a
    // controller. Each must produce its own warning.
    auto bad = nlohmann::json::parse(R"({"name": "Bad", "components": [
        {"type": "CharacterMotor", "fields": {"movement": {"maxForwardSped": 3}}}]})");
    auto badTmpl = Template::FromJson(bad);
    Instantiate(badTmpl.get(), Vector3(0.0f), kIdentity);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "movement")) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no CharacterController")) << log.Dump();
}

}  // namespace
