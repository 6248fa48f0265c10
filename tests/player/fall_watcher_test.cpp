// Camera modes, aiming and the fall watcher's thresholds.
#include "engine/base/time.h"
#include "engine/storage/key_value_store.h"
#include "support/player_fixture.h"

namespace {

using namespace engine;
using korvane::PlayerStateMachine;

// Runs the player through drops of different heights and reads back health, lock and control, then
// switches camera modes. Watcher gives the name of the state machine's second action:
// CheckForFalling at rest, CheckForPreFallTime in a short drop, CheckRealFallTime in a long one.
// The damage table sets the fall's fields by hand, while the other falls start from a raised
// position and let frames run.
class FallTest : public kvtest::PlayerTest {
protected:
    std::string Watcher() const { return psm->currentAction2.stateName(); }
};

TEST_F(FallTest, LandingDamageGrowsBeyondThreeMetresAndKillsFromAHundred) {
    // Damage is six per metre over the whole drop once it passes three metres: 10 m costs 60 and
    // leaves 40, and 17 m would cost 102, so it kills. The fourth row dies from carried damage
    // alone, with no drop.
    struct Case {
        float drop;
        float carried;  // damage already counted earlier in the fall
        float health;
        bool dead;
    } cases[] = {{2, 0, 100, false}, {3, 0, 100, false}, {10, 0, 40, false}, {0, 100, 100, true}, {17, 0, 100, true}};
    for (const auto& c : cases) {
        // A row may kill the player, so the next one needs a new level.
        Engine::Get().Reset();
        BuildLevel();
        Frames(2);
        CountHitsInFull();
        psm->FallState();
        // Written after FallState, so that the landing check reads the row's height and carried
        // damage.
        psm->fallPosition = Vector3(0, c.drop, 0);
        psm->fallDamage = c.carried;
        psm->CheckRealFallTime();  // standing on the floor: landed
        EXPECT_EQ(health->dead, c.dead) << c.drop;
        if (!c.dead) {
            EXPECT_NEAR(health->health, c.health, 0.6f) << c.drop;  // the feet rest a skin above the floor
            EXPECT_EQ(Watcher(), "UnlockingFall");
        } else {
            EXPECT_TRUE(health->deadByFall);
        }
    }
}

TEST_F(FallTest, AStepDownLessThanAMetreNeverStartsAFall) {
    // The ledge's top is at 0.8 m and its front edge at z = 1, half a metre ahead of the player.
    Box("Ledge", {0, 0.4f, 0}, {2, 0.8f, 2});
    BuildLevel({0, 0.8f, 0.5f});
    motion->cameraVector = Vector3(0, 0, 0);
    for (int i = 0; i < 60; ++i) {
        motion->movementVector = Vector3(0, 1, 0);
        Frames(1);
        EXPECT_EQ(Watcher(), "CheckForFalling");
    }
    // Proves that the player walked off the edge; standing still would pass the loop too.
    EXPECT_GT(player->transform()->position().z, 2.0f);
}

TEST_F(FallTest, AShortDropEndsThePreFallWithoutDamageAndGivesControlBackAfterTheLandingClip) {
    BuildLevel({0, 1.6f, 0});
    // These states last only a few frames, so they are collected along the way instead of read at
    // the end.
    bool preFall = false, locked = false, controlOff = false;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        preFall |= Watcher() == "CheckForPreFallTime";
        locked |= psm->lockedState;
        controlOff |= !motor->canControl;
    }
    EXPECT_TRUE(preFall);
    EXPECT_FALSE(locked) << "a pre-fall never locks";
    EXPECT_TRUE(controlOff) << "the landing clip takes control for a moment";
    EXPECT_FLOAT_EQ(health->health, 100);
    EXPECT_TRUE(motor->canControl);
    EXPECT_EQ(Watcher(), "CheckForFalling");
}

TEST_F(FallTest, ARealFallLocksCancelsTheAimAndCostsSixPerMetre) {
    BuildLevel({0, 12, 0});
    Frames(2);
    CountHitsInFull();
    psm->AimCamera();
    ASSERT_TRUE(psm->aimed);
    Seconds(0.6f);
    EXPECT_EQ(Watcher(), "CheckRealFallTime");
    EXPECT_TRUE(psm->lockedState);
    EXPECT_FALSE(psm->aimed);
    // The cost counts from the height the watcher recorded, not from the 12 m start. With 11.5
    // recorded, health must end between 31 and 34.6.
    float from = psm->fallPosition.y;
    Seconds(2.5f);
    // It counts as landed with the ground within half a metre below the feet.
    EXPECT_GT(health->health, 100 - 6 * from);
    EXPECT_LT(health->health, 100 - 6 * (from - 0.6f));
    EXPECT_FALSE(psm->lockedState);
    EXPECT_TRUE(motor->canControl);
}

TEST_F(FallTest, FarAimStrafesSlowlyAndTheCloseCameraKeepsItsCrosshair) {
    BuildLevel();
    Frames(2);
    psm->AimCamera();
    EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, 1.5f);
    EXPECT_TRUE(gui->crossGui->enabled());
    EXPECT_EQ(body->currentAnimation.stateName(), "SideWalks");
    psm->CameraDisaim();
    EXPECT_FALSE(gui->crossGui->enabled());
    EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, 5);

    psm->CloseCameraMode();
    EXPECT_FLOAT_EQ(motor->movement.maxSidewaysSpeed, 2.5f);
    psm->AimCamera();
    // Disaiming here ends the zoom but leaves the crosshair on, unlike in the far camera above.
    psm->CameraDisaim();
    EXPECT_TRUE(gui->crossGui->enabled());
    EXPECT_FALSE(motion->zoomed);
    EXPECT_EQ(body->currentAnimation.stateName(), "NonTriggerWalks");

    // Leaving first person with the trigger stored off stays in the close camera.
    Prefs::SetInt("triggermode", 0);
    psm->FPSMode();
    psm->TriggerMode(false);
    psm->TPSMode();
    EXPECT_TRUE(psm->cameraIsLocked);
    EXPECT_FALSE(psm->triggerIsOn);
    // With the key absent the trigger counts as on, so the same call now returns to the far
    // camera.
    Prefs::DeleteKey("triggermode");
    psm->TPSMode();
    EXPECT_FALSE(psm->cameraIsLocked);
    EXPECT_TRUE(psm->triggerIsOn);
    EXPECT_FALSE(gui->crossGui->enabled());
}

}  // namespace
