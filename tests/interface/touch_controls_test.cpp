// The on-screen controls through the frame loop: the floating stick, the look
// pad, the aim, grenade and weapon buttons, the other buttons, and the gates
// that keep input away from the player.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/sprite.h"
#include "support/controls_fixture.h"
#include "support/message_sink.h"

namespace {

using engine::InputDriver;
using engine::KeyCode;
using engine::Vector2;
using korvane::OrvikGamepad;

// Plays touches, keys and frames into OrvikGamepad and checks what reaches the motion, the
// weapons, the player state and the GUI. A finger gets its role when it goes down, as walker, look
// finger or button press, and gives it up when it lifts or is cancelled, or when the game takes
// control away. The roles and the stick data are static members shared by all cases, so a looping
// test calls Restart, stores its settings and then calls BuildControls. Some effects show right
// after a touch call, while others need another frame.
class TouchControlsTest : public kvtest::ControlsTest {
protected:
    // The names are held in a local so that both iterators belong to the same container.
    int Count(const kvtest::SendRecorder& sent, const std::string& name) {
        const auto names = sent.names();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // A spot in the walk and aim zones away from every button.
    Vector2 WalkSpot() { return {200, 200}; }
    Vector2 LookSpot() { return {800, 500}; }
};

TEST_F(TouchControlsTest, TheStickFollowsTheDragFromWhereTheFingerWentDown) {
    struct Case {
        float dpi;
        Vector2 drag;
        Vector2 stick;
    };
    // Full speed stands for 0.5 cm; 1.0 comes at two thirds of it; nothing clamps.
    const float px300 = 0.5f * 300 / 2.54f;
    // The stick value is 1.5 times the drag divided by the pixels in half a centimetre. At 300 dpi
    // that is about 59 pixels, so a drag of 39.4 gives 1 and 2 cm, or 236 pixels, gives 6. Each
    // axis is worked out alone, so the diagonal case keeps 1.5 on both.
    const std::vector<Case> cases = {
        {300, {px300 / 1.5f, 0}, {1, 0}},
        {0, {px300 / 1.5f, 0}, {1, 0}},  // unknown density counts as 300
        {300, {0, -px300}, {0, -1.5f}},
        {300, {2 * 300 / 2.54f, 0}, {6, 0}},  // 2 cm to the right
        {160, {0.5f * 160 / 2.54f, 0.5f * 160 / 2.54f}, {1.5f, 1.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dpi " << c.dpi << " drag " << c.drag.x << "," << c.drag.y);
        // Without a fresh start the finger roles and the motion of the previous case would leak
        // into this one. The density is set before the controls are built, so it is in force from
        // the beginning.
        Restart();
        engine::Screen::SetDpi(c.dpi);
        BuildControls();
        const Vector2 down = WalkSpot() + Vector2(30, 10);  // no fixed centre: where the finger lands
        Begin(3, down);
        Move(3, down + c.drag);
        EXPECT_NEAR(OrvikGamepad::joystickData.x, c.stick.x, 1e-3f);
        EXPECT_NEAR(OrvikGamepad::joystickData.y, c.stick.y, 1e-3f);
        Frames(1);  // the keyboard step hands it to the motion at the start of the next frame
        EXPECT_NEAR(motion->movementVector.x, c.stick.x, 1e-3f);
        EXPECT_NEAR(motion->movementVector.y, c.stick.y, 1e-3f);
        End(3);
        Frames(1);
        EXPECT_EQ(motion->movementVector, engine::Vector3(0.0f));
    }
}

TEST_F(TouchControlsTest, TheLookPadTurnsByTheFingersDeltaAtTheSensitivityInForce) {
    struct Case {
        float sensitivity;
        Vector2 delta;
        Vector2 turn;  // degrees of yaw and pitch asked in that frame
    };
    // 1280 px is 360 degrees at sensitivity 1; at 60 frames a second the pad
    // eases half way (30 x 1/60) to the target in one frame.
    const std::vector<Case> cases = {
        {1, {64, 0}, {9, 0}},
        {2, {64, 0}, {18, 0}},
        {1, {0, 64}, {0, -9}},  // dragging up lowers the pitch value
        {1, {-32, -32}, {-4.5f, 4.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity << " delta " << c.delta.x << ","
                                        << c.delta.y);
        Restart();
        engine::Prefs::SetFloat("LookSens", c.sensitivity);
        BuildControls();
        Begin(1, LookSpot());
        // aimingData holds the angles reached so far, not the last turn, so only the difference
        // from this value is compared.
        const Vector2 before = OrvikGamepad::aimingData;
        // The camera is put at the pad's own angles, so both start equal and can be compared after
        // the move.
        motion->cameraVector = engine::Vector3(before, 0);
        Move(1, LookSpot() + c.delta);
        EXPECT_NEAR(OrvikGamepad::aimingData.x - before.x, c.turn.x, 1e-3f);
        EXPECT_NEAR(OrvikGamepad::aimingData.y - before.y, c.turn.y, 1e-3f);
        EXPECT_NEAR(motion->cameraVector.x, OrvikGamepad::aimingData.x, 1e-3f) << "the pad writes the camera";
    }
}

TEST_F(TouchControlsTest, AFingerThatNeverChangedGivesAFrameRatioOfOne) {
    BuildControls();
    engine::Touch still;
    still.deltaPosition = {10, -4};
    // A time of zero cannot be used as a divisor for the frame ratio. The ratio counts as 1
    // instead, and the delta comes back unchanged.
    still.deltaTime = 0;
    EXPECT_EQ(pad->CalculateDelta(still), Vector2(10, -4));
}

TEST_F(TouchControlsTest, TheAimButtonAimsInEveryFrameItIsHeldAndLetsGoOnLift) {
    BuildControls();
    // Aiming swaps in its own sensitivity, so the normal one is kept here to check that lifting
    // restores it.
    const float view = pad->sensivity;
    Begin(2, CentreOf("AimArea/AimButtonHolder/AimButton"));
    EXPECT_TRUE(pad->inAiming);
    EXPECT_TRUE(armoury->trigger) << "the automatic trigger runs while the touch is held";
    EXPECT_EQ(pad->sensivity, pad->aimSensivity);
    EXPECT_TRUE(OrvikGamepad::inTouchpad) << "the aiming finger is also the look pad";

    Frames(5);  // a still finger renews the aim too
    // The finger has not moved in these five frames, so the aim is renewed by holding alone and
    // not by touch movement.
    EXPECT_EQ(armoury->aimedWeapon, 5);
    EXPECT_TRUE(psm->aimed);

    End(2);
    EXPECT_FALSE(pad->inAiming);
    EXPECT_FALSE(armoury->trigger);
    EXPECT_FALSE(psm->aimed);
    EXPECT_EQ(pad->sensivity, view);
    // Three more frames after the lift leave the count at 5, so nothing keeps aiming on its own.
    Frames(3);
    EXPECT_EQ(armoury->aimedWeapon, 5);
}

TEST_F(TouchControlsTest, TheAimButtonWithTheKnifeStabsWhatIsInReachAndOnlyLooks) {
    BuildControls();
    // An empty aimAction is what sends the button down the melee path. The touch then stabs once,
    // at touch down, and the finger still serves as the look finger.
    armoury->aimAction.Clear();  // the melee weapon is out
    armoury->enemyInReach = true;
    Begin(2, CentreOf("AimArea/AimButtonHolder/AimButton"));
    EXPECT_EQ(armoury->stabbed, 1);
    EXPECT_FALSE(pad->inAiming);
    EXPECT_TRUE(OrvikGamepad::inTouchpad);
    Frames(3);
    // Holding on for three frames must not turn the stab into aiming.
    EXPECT_EQ(armoury->aimedWeapon, 0);
}

TEST_F(TouchControlsTest, TheGrenadeButtonAimsWhileHeldAndThrowsOnLiftWhenThereIsOne) {
    for (int grenades : {0, 1}) {
        SCOPED_TRACE(testing::Message() << grenades << " grenades");
        Restart();
        BuildControls();
        armoury->grenades = grenades;
        Begin(4, CentreOf("AimArea/GrenadeButton"));
        Frames(2);
        End(4);
        EXPECT_EQ(armoury->aimedGrenade, grenades == 0 ? 0 : 3);
        // Comparing with the number of grenades works only because the loop uses 0 and 1. One
        // press throws one grenade, however many there are.
        EXPECT_EQ(armoury->thrown, grenades);
        EXPECT_FALSE(pad->inActionAiming);
    }
}

TEST_F(TouchControlsTest, TheWeaponButtonSwitchesOncePerSwipePastTheThresholdAndReloadsOnATap) {
    struct Case {
        std::vector<float> moves;  // horizontal steps, one a frame
        bool liftInside;
        int switched;
        int reloads;
    };
    // 1280 pixels of width make a threshold of 12 pixels a frame.
    const std::vector<Case> cases = {
        {{}, true, 0, 1},               // a tap reloads
        {{12}, true, 0, 1},             // at the threshold: no switch
        {{13}, true, 1, 1},             // past it, and lifting inside reloads as well
        {{-13, -13, -13}, true, 1, 1},  // one switch per press
        {{5, 5, 5}, true, 0, 1},        // slow drags never switch
        {{13, 200}, false, 1, 0},       // ending outside the button does not reload
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moves.size() << " moves, first "
                                        << (c.moves.empty() ? 0.0f : c.moves.front()));
        Restart();
        BuildControls();
        // A reload is sent as the message "CheckBullets", so it is counted by the recorder and not
        // by a counter of the armoury.
        kvtest::SendRecorder sent;
        // Starting 60 pixels left of the centre suits both directions. Three steps of -13 end 99
        // pixels left of it, still inside, while 13 and 200 end 153 pixels right of it, outside.
        Vector2 at = CentreOf("WeaponButton") - Vector2(60, 0);
        Begin(5, at);
        // Move takes a position, not a step, so the steps are added up in "at".
        for (float dx : c.moves) Move(5, at += Vector2(dx, 0));
        End(5);
        EXPECT_EQ(armoury->switched, c.switched);
        EXPECT_EQ(Count(sent, "CheckBullets"), c.reloads);
    }
}

TEST_F(TouchControlsTest, AnotherFingerLiftingCancelsThePendingSwipeAndALookFingerBlocksTheReloadTap) {
    BuildControls();
    kvtest::SendRecorder sent;
    const Vector2 weapon = CentreOf("WeaponButton");
    // The look finger has to be down before the tap, because its hold is what blocks the reload.
    Begin(1, LookSpot());
    Begin(2, weapon);
    End(2);
    EXPECT_EQ(Count(sent, "CheckBullets"), 0) << "the look pad is held";
    End(1);

    Begin(2, weapon);
    Begin(3, WalkSpot());
    End(3);
    // 40 pixels is far past the threshold of 12, so only the lift of finger 3 can have cancelled
    // the swipe.
    Move(2, weapon + Vector2(40, 0));
    EXPECT_EQ(armoury->switched, 0);
}

TEST_F(TouchControlsTest, TheOtherButtonsActOnTouchDown) {
    BuildControls();
    // The action slot is filled by hand, which gives the action button something to call; each
    // call adds one to "used".
    armoury->action.Set(armoury, &korvane::WeaponController::UseAction);
    Begin(1, CentreOf("MenuButton"));
    EXPECT_EQ(controlsGui->menusOpened, 1);
    Begin(2, CentreOf("HealthButton"));
    EXPECT_EQ(armoury->healed, 1);
    Begin(3, CentreOf("ViewButton"));
    EXPECT_EQ(controlsGui->viewsTurned, 1);
    Begin(4, CentreOf("ActionButton"));
    EXPECT_EQ(armoury->used, 1);
    End(1);
    End(2);
    End(3);
    End(4);
    // The sum is still 4 after all the lifts, so each button acted once, on the way down.
    EXPECT_EQ(controlsGui->menusOpened + controlsGui->viewsTurned + armoury->healed + armoury->used, 4);
}

TEST_F(TouchControlsTest, ASecondWalkingFingerBecomesTheLookFingerWhereTheZonesAllowIt) {
    BuildControls();
    Begin(1, WalkSpot());
    Begin(2, WalkSpot() + Vector2(50, 50));
    // The second finger does not take the walk role away from the first. It lies outside the aim
    // zone, so it gets no look role either, and that role stays free for finger 3.
    EXPECT_EQ(OrvikGamepad::moveTouchId, 1);
    EXPECT_FALSE(OrvikGamepad::inTouchpad) << "not in the aim zone either";
    Begin(3, LookSpot());
    EXPECT_EQ(OrvikGamepad::aimTouchId, 3);
}

TEST_F(TouchControlsTest, ACancelledFingerGivesUpItsRole) {
    BuildControls();
    kvtest::SendRecorder sent;
    Begin(1, WalkSpot());
    Move(1, WalkSpot() + Vector2(100, 0));
    Begin(2, CentreOf("AimArea/AimButtonHolder/AimButton"));
    ASSERT_TRUE(pad->inAiming);
    // A cancelled touch never reports a normal lift, so the roles have to be released on this path
    // as well. Both fingers are cancelled before the next frames run, which covers walking and
    // aiming together.
    InputDriver::CancelTouch(1);
    InputDriver::CancelTouch(2);
    Frames(2);
    EXPECT_EQ(motion->movementVector, engine::Vector3(0.0f)) << "the player does not walk on alone";
    EXPECT_FALSE(OrvikGamepad::inMovement);
    EXPECT_FALSE(OrvikGamepad::inTouchpad);
    EXPECT_FALSE(pad->inAiming);
    EXPECT_FALSE(armoury->trigger);
    EXPECT_FALSE(psm->aimed);

    // The action works again, and the fingers' roles are free.
    armoury->action.Set(armoury, &korvane::WeaponController::UseAction);
    Begin(3, CentreOf("ActionButton"));
    EXPECT_EQ(armoury->used, 1);
    // The walk role has to be free again, or this finger would not become its owner.
    Begin(4, WalkSpot());
    EXPECT_EQ(OrvikGamepad::moveTouchId, 4);

    // A cancelled tap on the weapon button is no reload.
    Begin(5, CentreOf("WeaponButton"));
    // An ordinary lift at this spot would reload, so the cancel has to be told apart from it.
    InputDriver::CancelTouch(5);
    Frames(1);
    EXPECT_EQ(Count(sent, "CheckBullets"), 0);
}

TEST_F(TouchControlsTest, NothingReachesThePlayerWhileThePauseMenuIsOpenOrTheHudIsHidden) {
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "HUD hidden");
        Restart();
        BuildControls();
        armoury->action.Set(armoury, &korvane::WeaponController::UseAction);
        // These are two separate gates, the pause flag and the active state of the HUD, and each
        // must stop the input on its own.
        if (paused) controlsGui->pauseStatus = true;
        else hud->SetActive(false);
        // The axis, the keys and the touches are all used at once, so input that slips through
        // from one of them moves the player or raises a counter below.
        engine::InputDriver::SetAxis("Vertical", 1);
        InputDriver::PressKey(KeyCode::E);
        InputDriver::PressKey(KeyCode::Q);
        InputDriver::SetJoystickNames({"Xbox Wireless Controller"});
        Begin(1, CentreOf("HealthButton"));
        Begin(2, WalkSpot());
        Move(2, WalkSpot() + Vector2(100, 0));
        Frames(3);
        EXPECT_EQ(motion->movementVector, engine::Vector3(0.0f));
        EXPECT_EQ(armoury->used + armoury->switched + armoury->healed, 0);
        EXPECT_FALSE(OrvikGamepad::inMovement);
        // Only the commands to the player are held back. The watch for new gamepads goes on, so
        // one connected during a pause is noticed.
        EXPECT_TRUE(log.Contains("new gamepad connected: Xbox Wireless Controller")) << "still watched";
    }
}

TEST_F(TouchControlsTest, TheKeyboardCommandsReachThePlayer) {
    BuildControls();
    armoury->action.Set(armoury, &korvane::WeaponController::UseAction);
    kvtest::SendRecorder sent;
    // All five keys are tapped before a frame runs, so none may displace another. Each counter
    // then has to be exactly 1, which also rules out a tap that acts again in the following
    // frames.
    for (KeyCode key : {KeyCode::E, KeyCode::R, KeyCode::Q, KeyCode::H, KeyCode::V}) InputDriver::TapKey(key);
    Frames(3);
    EXPECT_EQ(armoury->used, 1) << log.Dump();
    EXPECT_EQ(Count(sent, "CheckBullets"), 1);
    EXPECT_EQ(armoury->switched, 1);
    EXPECT_EQ(armoury->healed, 1);
    EXPECT_EQ(controlsGui->viewsTurned, 1);
}

TEST_F(TouchControlsTest, TheGrenadeKeyAimsWhileHeldAndThrowsOnReleaseOnlyWithAGrenade) {
    for (int grenades : {0, 2}) {
        SCOPED_TRACE(testing::Message() << grenades << " grenades");
        Restart();
        BuildControls();
        armoury->grenades = grenades;
        InputDriver::PressKey(KeyCode::G);
        Frames(4);
        // Without a grenade the held key never starts the aim, so its release has nothing to
        // throw.
        EXPECT_EQ(pad->inActionAiming, grenades > 0);
        InputDriver::ReleaseKey(KeyCode::G);
        Frames(2);
        // With two grenades a single release still throws only one.
        EXPECT_EQ(armoury->thrown, grenades > 0 ? 1 : 0);
        EXPECT_FALSE(pad->inActionAiming);
    }
}

TEST_F(TouchControlsTest, TheHudButtonsShowWhatCanBeDoneNow) {
    // The first five fields describe the situation and the last three what the HUD should show.
    // The action button has no field of its own because it follows useInReach directly.
    struct Case {
        int weapon;
        bool enemyInReach;
        bool semiLocked;
        int grenades;
        bool useInReach;
        bool aimShown;
        bool stabPicture;
        bool grenadeShown;
    };
    // The last row has a firearm and two grenades, yet both buttons are hidden, so the semi-locked
    // state outranks what is carried. Its action button stays visible, since that one depends only
    // on something being in reach.
    const std::vector<Case> cases = {
        {1, false, false, 0, false, true, false, false},  // a firearm: the aim picture
        {0, false, false, 2, true, false, false, true},   // the knife and nobody in reach: no aim button
        {0, true, false, 1, false, true, true, true},     // somebody in reach: the stab picture
        {1, false, true, 2, true, false, false, false},   // carrying: neither
    };
    // Two separate sprites are needed because the check compares pointers: one shared sprite could
    // not tell the aim picture from the stab picture.
    auto* aimTexture = engine::Resources::Add("Tests/Aim", engine::Sprite::Create(8, 8));
    auto* stabTexture = engine::Resources::Add("Tests/Stab", engine::Sprite::Create(8, 8));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " enemy " << c.enemyInReach);
        Restart();
        BuildControls([&](OrvikGamepad& p) {
            p.aimButtonAimTexture = aimTexture;
            p.aimButtonStabTexture = stabTexture;
        });
        armoury->currentWeapon = c.weapon;
        armoury->enemyInReach = c.enemyInReach;
        armoury->grenades = c.grenades;
        armoury->actionButtonIsActive = c.useInReach;
        psm->semiLockedState = c.semiLocked;
        // The values above are set after the controls were built, so the HUD needs a frame to pick
        // them up.
        Frames(1);
        const auto& shown = pad->screenElements;
        EXPECT_EQ(shown.aimButton->enabled(), c.aimShown);
        // The picture matters only while the button is visible; a hidden one may keep whatever it
        // showed last.
        if (c.aimShown) {
            EXPECT_EQ(shown.aimButton->sprite(), c.stabPicture ? stabTexture : aimTexture);
        }
        EXPECT_EQ(shown.grenadeButton->enabled(), c.grenadeShown);
        EXPECT_EQ(shown.actionButton->enabled(), c.useInReach);
    }
}

TEST_F(TouchControlsTest, NoFingerRoleOutlivesACameraFlyToOrTheDeath) {
    BuildControls();
    Begin(1, WalkSpot());
    Move(1, WalkSpot() + Vector2(100, 0));
    Begin(2, CentreOf("AimArea/AimButtonHolder/AimButton"));
    auto* destination = Create("Door")->transform();
    // Both fingers are still down, and no frame runs before the checks, so the call itself has to
    // clear the roles, the stick and the aim.
    korvane::PlayerStateMachine::MoveCameraTo(destination, 1, 1);
    EXPECT_FALSE(OrvikGamepad::inMovement);
    EXPECT_FALSE(OrvikGamepad::inTouchpad);
    EXPECT_EQ(OrvikGamepad::joystickData, Vector2(0.0f));
    EXPECT_FALSE(pad->inAiming);
    EXPECT_FALSE(armoury->trigger);

    // A dead player's stick stays still.
    Restart();
    BuildControls();
    // The same drag of 100 pixels that walks a living player must leave the stick at zero here.
    health->dead = true;
    Begin(1, WalkSpot());
    Move(1, WalkSpot() + Vector2(100, 0));
    EXPECT_EQ(OrvikGamepad::joystickData, Vector2(0.0f));
}

TEST_F(TouchControlsTest, StoredSettingsAndTheAimButtonLayout) {
    // These are stored before the controls are built, because the pad takes them over at that
    // point.
    engine::Prefs::SetFloat("AimSens", 0.5f);
    engine::Prefs::SetFloat("aimOffsetX", 0.1f);
    engine::Prefs::SetFloat("aimOffsetY", 0.05f);
    engine::Prefs::SetFloat("aimScale", 0.5f);
    BuildControls();
    EXPECT_EQ(pad->aimSensivity, 0.5f);
    EXPECT_EQ(pad->viewSensivity, 2) << "absent keys keep the defaults";
    // Both offsets are scaled by the screen width.
    const Vector2 moved = CentreOf("AimArea/AimButtonHolder/AimButton");
    // With a screen 1280 pixels wide, 0.1 moves the button by 128 pixels and 0.05 by 64.
    EXPECT_NEAR(moved.x, 1152 + 128, 1e-3f);
    EXPECT_NEAR(moved.y, 224 + 64, 1e-3f);
    EXPECT_NEAR(pad->aimButtonRect.width, 90, 1e-3f);
    // The rectangle kept by the pad has to move together with the visible button, or touches would
    // be tested against the old place.
    EXPECT_EQ(engine::Center(pad->aimButtonRect), moved);

    // One call both stores the value for the next start and puts it in force at once, without
    // building the controls again.
    pad->SetViewSensitivity(3);
    EXPECT_EQ(engine::Prefs::GetFloat("LookSens"), 3);
    EXPECT_EQ(pad->sensivity, 3);
}

}  // namespace
