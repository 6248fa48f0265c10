// Movement softening, the camera's pitch limits, wall pull-in, zoom on real
// time and the recoil kick.
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "support/player_fixture.h"

namespace {

using namespace engine;
using korvane::MotorMotionInput;

// Sets the stick, the camera angles or nearby walls on the motion component, runs frames and reads
// the resulting direction, pitch or distance. In cameraVector, x is the yaw and y the pitch, with
// positive pitch looking down. Movement takes its heading from the camera holder, so the camera
// has to turn before the stick is read. Walls are placed by their near face plus half their
// thickness.
class MotionTest : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildLevel();
        Frames(2);
    }
};

TEST_F(MotionTest, StickInputSaturatesAtOneAndSoftensSmallDeflections) {
    // The length is squared below one and capped above it: 0.5 gives 0.25, while 3 gives 1. A
    // centred stick must give zero rather than a failed normalisation.
    struct Case {
        Vector2 stick;
        float length;
    } cases[] = {{{0.5f, 0}, 0.25f}, {{0, 0.5f}, 0.25f}, {{0.6f, 0.8f}, 1}, {{3, 0}, 1}, {{0, 0}, 0}};
    for (const auto& c : cases) {
        motion->movementVector = Vector3(c.stick, 0);
        motion->Movement();
        EXPECT_NEAR(glm::length(motor->inputMoveDirection), c.length, 1e-4f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(motor->inputMoveDirection.y, 0.0f, 1e-4f) << "moves in the ground plane";
    }
}

TEST_F(MotionTest, ForwardFollowsTheCameraAndTheBodyTurnsAtMost360DegreesASecond) {
    motion->cameraVector = Vector3(90, 30, 0);  // looking right and down
    motion->movementVector = Vector3(0, 1, 0);
    motion->CameraMovement();  // the holder turns first: Movement reads its last pose
    Frames(1);
    Vector3 d = motor->inputMoveDirection;
    // A yaw of 90 turns forward into +x. The length stays 1 although the camera looks 30 degrees
    // down; an unflattened direction would have x near 0.87.
    EXPECT_NEAR(d.x, 1.0f, 1e-3f);
    EXPECT_NEAR(d.z, 0.0f, 1e-3f);
    float yaw = player->transform()->eulerAngles().y;
    EXPECT_NEAR(yaw, 6.0f, 0.5f) << "one frame of 1/60 s turns 6 degrees";
}

TEST_F(MotionTest, PitchIsClampedInEveryCameraMode) {
    // Third person allows -50 to 80, and first person stops at 70 below the horizon. The last row
    // shows that a full turn is removed before clamping: -400 becomes -40, not -50.
    struct Case {
        float pitch;
        bool firstPerson;
        float expected;
    } cases[] = {{100, false, 80}, {-70, false, -50}, {30, false, 30}, {75, true, 70}, {-400, false, -40}};
    for (const auto& c : cases) {
        motion->fpsMode = c.firstPerson;
        motion->cameraVector.y = c.pitch;
        Frames(1);
        EXPECT_FLOAT_EQ(motion->cameraVector.y, c.expected) << c.pitch;
    }
    motion->fpsMode = false;
    motion->SetCameraRotation(Euler(350, 0, 0));
    EXPECT_FLOAT_EQ(motion->cameraVector.y, 80) << "10 degrees up reads as 350 and clamps to 80";
}

TEST_F(MotionTest, AWallBehindPullsTheCameraInAndAWallAtTheRightShrinksTheShoulder) {
    // Orbit centre 1.6 m over the player at the origin, the camera looking along +z.
    Box("BackWall", {0, 1.6f, -1.5f - 0.5f}, {10, 5, 1});
    // Time for the distance to settle. The wall's face is 1.5 behind the centre, and farDist ends
    // 0.3 short of it.
    Seconds(2.0f);
    EXPECT_NEAR(motion->farDist, 1.2f, 0.02f);
    EXPECT_NEAR(motion->cameraDistance, 0.5f, 0.02f);
    EXPECT_NEAR(motion->cameraZoomDisplaceX, 0.6f, 1e-5f);

    Box("RightWall", {0.25f + 0.5f, 1.6f, 0}, {1, 5, 1});
    // The shoulder offset needs just one frame: the face at 0.25 leaves 0.15.
    Frames(1);
    EXPECT_NEAR(motion->cameraZoomDisplaceX, 0.15f, 1e-3f);
}

TEST_F(MotionTest, ACloseWallStopsTheCameraAtTheNearDistance) {
    Box("BackWall", {0, 1.6f, -0.6f - 0.5f}, {10, 5, 1});
    Seconds(2.0f);
    EXPECT_NEAR(motion->cameraDistance, motion->nearDist, 0.01f);
}

TEST_F(MotionTest, ZoomingRunsOnRealTimeAlsoInBulletTime) {
    motion->GetNear();
    Frames(12);
    for (int i = 0; i < 12; ++i) {
        motion->GetNear();
        Frames(1);
    }
    EXPECT_NEAR(motion->floatingDist, motion->aimDist, 1e-3f);
    // Seven frames are about 0.117 s of real time but only 0.012 s of game time, so a zoom on
    // scaled time would barely have begun.
    Time::SetTimeScale(0.1f);
    motion->GetFar();
    for (int i = 0; i < 7; ++i) {  // a little over 0.1 s of real time
        Frames(1);
        motion->GetFar();
    }
    EXPECT_NEAR(motion->floatingDist, motion->farDist, 1e-3f);
    EXPECT_TRUE(motion->autoRotate);
}

TEST_F(MotionTest, TheRecoilKickRaisesThePitchAndBringsItBack) {
    motion->cameraVector.y = 10;
    // Raising the view lowers the pitch value, so the smallest one seen measures the kick.
    float lowest = 10;
    motion->ShakeCamera(6, 0.3f, 1, 0.2f);
    // Fine frames: each frame moves by the amplitude of the frame before.
    for (int i = 0; i < 300; ++i) {
        Frames(1, 1.0f / 600);
        lowest = std::min(lowest, motion->cameraVector.y);
    }
    EXPECT_FALSE(motion->needCameraShaking);
    EXPECT_NEAR(10 - lowest, 0.9f, 0.1f);
    EXPECT_NEAR(motion->cameraVector.y, 10.0f, 0.1f);
}

}  // namespace
