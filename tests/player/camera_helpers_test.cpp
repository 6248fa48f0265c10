// The stand-alone camera bob and mouse look.
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "player/camera_shaker.h"
#include "player/mouse_look_interpolated.h"
#include "support/player_fixture.h"

namespace {

using namespace engine;
using korvane::CameraShaker;
using korvane::MouseLookInterpolated;

// Tests two camera scripts that work on their own object, each added to a fresh one in a built
// player level. The bob is followed through the names of its states, and the mouse look through
// the angles it writes for axis values held by the input driver.
class CameraHelpersTest : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildLevel();
        Frames(1);
    }
};

TEST_F(CameraHelpersTest, TheBobStaysAtRestForAStandingPlayerAndRestartsOnItsKey) {
    auto* cam = Create("SpectatorCamera");
    cam->transform()->SetLocalEulerAngles({10, 30, 0});
    auto* shaker = cam->AddComponent<CameraShaker>();
    Frames(2);
    EXPECT_EQ(shaker->currentAction.stateName(), "Shaking");
    Seconds(3.0f);
    // After 3 s the swing out is over and the swing back has begun.
    EXPECT_EQ(shaker->currentAction.stateName(), "ShakingBack");
    EXPECT_LT(Angle(cam->transform()->localRotation(), Euler(10, 30, 0)), 1e-3f);

    // A moving player gives the next swing a pitch offset; the key restarts it from rest.
    shaker->velocity = 2;
    shaker->Shake();
    Seconds(1.0f);
    InputDriver::TapKey(KeyCode::L);
    Frames(1);
    EXPECT_EQ(shaker->currentAction.stateName(), "Shaking");
    // A full second has passed since Shake, so a timer below 0.05 s means that the key restarted
    // it.
    EXPECT_LT(shaker->lastShakeTimer.Seconds(), 0.05f);
}

TEST_F(CameraHelpersTest, MouseLookClampsThePitchAndLeavesTheYawFree) {
    auto* head = Create("Head");
    auto* look = head->AddComponent<MouseLookInterpolated>();
    InputDriver::SetAxis("Mouse X", 10);
    InputDriver::SetAxis("Mouse Y", 10);
    Frames(5);
    EXPECT_FLOAT_EQ(look->rotationY, 60);
    Vector3 e = head->transform()->localEulerAngles();
    // The pitch is applied with the opposite sign, and -60 degrees reads back as 300.
    EXPECT_NEAR(e.x, 300, 1e-2f);
    // Each of the 5 frames adds 10 x 15 = 150 degrees of yaw: 750 in all, which is 30 after the
    // full turns.
    EXPECT_NEAR(e.y, std::fmod(5 * 150.0f, 360.0f), 1e-2f);

    // The yaw-only mode keeps turning a little after the mouse stops.
    look->axes = MouseLookInterpolated::RotationAxes::MouseX;
    Frames(3);
    InputDriver::SetAxis("Mouse X", 0);
    float before = head->transform()->localEulerAngles().y;
    Frames(1);
    EXPECT_NE(head->transform()->localEulerAngles().y, before);
    EXPECT_LT(std::abs(look->lastRotationX), 10 * 15.0f);
}

}  // namespace
