// The gamepad: its profile, the pad's type and glyphs, reconnection, the
// button tests, the controller's own profile layout and the gamepad step.
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/sprite.h"
#include "interface/gamepad_helper.h"
#include "support/controls_fixture.h"
#include "support/game_fixture.h"

namespace {

using engine::InputDriver;
using engine::KeyCode;
using engine::LogLevel;
using korvane::ControlMapping;
using korvane::GamepadHelper;

// Fifteen fields separated by colons, whose order decides which control they fill, starting with
// a, b, x, y and start. "0*7" means joystick button 7, "1*LT" means the axis LT, and the last two
// fields name the right stick's axes without a "*".
const char* kGoodProfile = "0*0:0*1:0*2:0*3:0*7:0*6:0*8:0*9:0*4:0*5:1*LT:1*RT:1*DX:ABStickX:ABStickY";

// Tests the profile parser alone: Load() writes a profile, names a pad and parses, with no
// controller built and no frame stepped.
class GamepadProfileTest : public kvtest::GameTest {
protected:
    void Load(const std::string& profile) {
        // Has to come first, so that the profile is written to the test's own resource folder.
        UseOwnResources();
        WriteResource("Settings/GamepadProfiles/XboxAndroid.txt", profile);
        // Stands for a connected pad. It is set directly, as no joystick is listed with the input
        // driver.
        GamepadHelper::currentGamepadConnected = "Some Pad";
        GamepadHelper::GetCurrentMapping();
    }
};

TEST_F(GamepadProfileTest, ButtonFieldsNameJoystickButtonsOrAxesAndStickFieldsDropTwoCharacters) {
    Load(kGoodProfile);
    EXPECT_EQ(GamepadHelper::a.joystickKey, KeyCode::JoystickButton0);
    EXPECT_EQ(GamepadHelper::a.buttonAxis, "");
    EXPECT_EQ(GamepadHelper::start.joystickKey, KeyCode::JoystickButton7);
    EXPECT_EQ(GamepadHelper::rb.joystickKey, KeyCode::JoystickButton5);
    EXPECT_EQ(GamepadHelper::lt.buttonAxis, "LT") << "field 10 is the left trigger";
    EXPECT_EQ(GamepadHelper::rt.buttonAxis, "RT");
    // A field fills either the key or the axis, and the other one stays empty.
    EXPECT_EQ(GamepadHelper::rt.joystickKey, KeyCode::None);
    EXPECT_EQ(GamepadHelper::dPadX.buttonAxis, "DX");
    // "ABStickX" loses its first two characters, whatever they are, and leaves "StickX".
    EXPECT_EQ(GamepadHelper::rStickX, "StickX");
    EXPECT_EQ(GamepadHelper::rStickY, "StickY");
    EXPECT_EQ(GamepadHelper::currentMapping.size(), 15u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Loading profile: XboxAndroid as controller input"));
}

TEST_F(GamepadProfileTest, AMalformedProfileLeavesOnlyTheBadMappingsEmptyWithAWarning) {
    struct Case {
        std::string profile;
        // Points to the static mapping itself, so it shows the state after each load and not a
        // copy made when the table was built.
        const ControlMapping* empty;
        std::string warning;
    };
    // In order: too few fields, so x, the third, gets none; a field without "*"; a button number
    // that no key has; and a space that is kept, so that "JoystickButton 3" matches no key name.
    const std::vector<Case> cases = {
        {"0*0:0*1", &GamepadHelper::x, "has 2 fields of 15"},
        {"0*0:0*1:02:0*3:0*7:0*6:0*8:0*9:0*4:0*5:1*LT:1*RT:1*DX:ABStickX:ABStickY", &GamepadHelper::x,
         "field \"02\" has no \"*\""},
        {"0*0:0*1:0*2:0*99:0*7:0*6:0*8:0*9:0*4:0*5:1*LT:1*RT:1*DX:ABStickX:ABStickY", &GamepadHelper::y,
         "no key JoystickButton99"},
        {"0*0:0*1:0*2:0* 3:0*7:0*6:0*8:0*9:0*4:0*5:1*LT:1*RT:1*DX:ABStickX:ABStickY", &GamepadHelper::y,
         "no key JoystickButton 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        // Without this, a warning from an earlier case could satisfy the check.
        log.Clear();
        Load(c.profile);
        // The mappings are static and live on between cases. The second profile gives y button 3,
        // so the third case also shows that a bad field empties what was loaded before.
        EXPECT_EQ(c.empty->joystickKey, KeyCode::None);
        EXPECT_EQ(c.empty->buttonAxis, "");
        EXPECT_EQ(GamepadHelper::a.joystickKey, KeyCode::JoystickButton0) << "the good fields still load";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << log.Dump();
    }
}

TEST_F(GamepadProfileTest, AMissingProfileOrShortStickFieldsLeaveThePadUnmapped) {
    UseOwnResources();
    GamepadHelper::currentGamepadConnected = "Some Pad";
    GamepadHelper::GetCurrentMapping();
    EXPECT_EQ(GamepadHelper::a.joystickKey, KeyCode::None);
    EXPECT_EQ(GamepadHelper::rStickX, "");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "gamepad profile \"Settings/GamepadProfiles/XboxAndroid\" not found"));

    // The last two fields are "A" and an empty one. Neither has more than the two characters that
    // would be dropped, so both stick axes stay empty.
    Load("0*0:0*1:0*2:0*3:0*7:0*6:0*8:0*9:0*4:0*5:1*LT:1*RT:1*DX:A:");
    EXPECT_EQ(GamepadHelper::rStickX, "");
    EXPECT_EQ(GamepadHelper::rStickY, "");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "field 13 \"A\" names no axis"));
}

// Tests the pad together with the player's controls. Tests that use pad, motion, armoury or psm
// call BuildControls() first, and again after each Restart(). Anything that is read at start, such
// as a stored setting, has to be in place before that call.
class GamepadTest : public kvtest::ControlsTest {};

TEST_F(GamepadTest, ThePadsNameChoosesItsTypeAndGlyphsButNeverItsProfile) {
    struct Case {
        std::vector<std::string> names;
        std::string type;
        std::string glyph;
    };
    // Only the first name in the list is examined, and pads that are not recognised still get the
    // Xbox glyphs.
    const std::vector<Case> cases = {
        {{"Xbox Wireless Controller"}, "XBOX", "UI/GamepadButtons/AXBOX"},
        {{"Sony DUALSHOCK 4"}, "PS", "UI/GamepadButtons/APS"},
        {{"xbox pad"}, "Generic", "UI/GamepadButtons/AXBOX"},  // the test is case-sensitive
        {{"USB Gamepad"}, "Generic", "UI/GamepadButtons/AXBOX"},
        {{"DUALSHOCK 3", "Xbox One"}, "PS", "UI/GamepadButtons/APS"},  // the first listed decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.front());
        // Gives each case a fresh start, so the previous pad's type and glyphs cannot carry over.
        Restart();
        InputDriver::SetJoystickNames(c.names);
        // No controls are built in this test, so nothing else would notice the new pad.
        GamepadHelper::CheckForReconnection();
        EXPECT_EQ(GamepadHelper::gamepadType, c.type);
        // The profile is the same for all five pads. Only the type and the glyphs change with the
        // name.
        EXPECT_EQ(GamepadHelper::currentConfigName, "XboxAndroid");
        ASSERT_NE(GamepadHelper::aIcon, nullptr);
        EXPECT_EQ(GamepadHelper::aIcon->path(), c.glyph);
        ASSERT_NE(GamepadHelper::rtIcon, nullptr);
        EXPECT_EQ(GamepadHelper::a.joystickKey, KeyCode::JoystickButton0);
    }
}

TEST_F(GamepadTest, AnUnpluggedPadReadsAsNoneAndPluggingItBackLoadsItAgain) {
    BuildControls();  // the start step loads the profile with no pad listed
    EXPECT_EQ(GamepadHelper::gamepadType, "Generic");
    ASSERT_FALSE(GamepadHelper::currentGamepadConnected);
    // Held from here until the end of the test. The button reads as pressed only while a pad is
    // listed, and needs no new press once one appears.
    InputDriver::PressKey(KeyCode::JoystickButton0);
    Frames(1);
    EXPECT_FALSE(GamepadHelper::PressedA()) << "no pad: every connected test is false";

    InputDriver::SetJoystickNames({"Xbox Wireless Controller"});
    // Three frames but one message, because a pad is announced when it appears and not in each
    // frame it is there.
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Message, "new gamepad connected: Xbox Wireless Controller"), 1u);
    EXPECT_TRUE(GamepadHelper::PressedA());

    InputDriver::SetJoystickNames({});
    Frames(1);
    EXPECT_FALSE(GamepadHelper::currentGamepadConnected);
    InputDriver::SetJoystickNames({"Xbox Wireless Controller"});
    Frames(1);
    // Unplugging forgets the name, so the same pad counts as new when it returns.
    EXPECT_EQ(log.Count(LogLevel::Message, "new gamepad connected: Xbox Wireless Controller"), 2u);
    EXPECT_EQ(GamepadHelper::gamepadType, "XBOX");
}

TEST_F(GamepadTest, AnAxisCountsAsPressedPastAThirdAndNeverReportsARelease) {
    BuildControls();
    InputDriver::SetJoystickNames({"Xbox Wireless Controller"});
    Frames(1);
    struct Case {
        float value;
        bool pressed;
        bool anyDir;
    };
    // 0.3 itself does not count as pressed and 0.31 does. At -0.5 the trigger is not pressed, but
    // the d-pad's any-direction test is true, since it accepts both signs.
    for (const Case& c : std::vector<Case>{{0.3f, false, false}, {0.31f, true, true}, {-0.5f, false, true}}) {
        SCOPED_TRACE(c.value);
        InputDriver::SetAxis("LeftTrigger", c.value);
        InputDriver::SetAxis("DPadX", c.value);
        // The second frame shows that the "down" test of an axis stays true while it is held,
        // where that of a button is true for one frame only.
        for (int frame = 0; frame < 2; ++frame) {
            Frames(1);
            EXPECT_EQ(GamepadHelper::PressedDownLt(), c.pressed) << "every frame it is held";
            EXPECT_EQ(GamepadHelper::PressedLt(), c.pressed);
            EXPECT_EQ(GamepadHelper::DPadXanyDir(), c.anyDir);
        }
    }
    InputDriver::SetAxis("LeftTrigger", 0);
    Frames(1);
    // An axis that returns to 0 gives no release, so code that waits for one needs a control
    // mapped to a button.
    EXPECT_FALSE(GamepadHelper::PressedUpLt());

    InputDriver::PressKey(KeyCode::JoystickButton1);
    Frames(1);
    // For comparison, a button reports its press for one frame, then reads as held, and reports
    // its release when let go.
    EXPECT_TRUE(GamepadHelper::PressedDownB());
    Frames(1);
    EXPECT_FALSE(GamepadHelper::PressedDownB());
    EXPECT_TRUE(GamepadHelper::PressedB());
    InputDriver::ReleaseKey(KeyCode::JoystickButton1);
    Frames(1);
    EXPECT_TRUE(GamepadHelper::PressedUpB());
}

TEST_F(GamepadTest, UseGPDecidesWhetherTheGamepadStepRuns) {
    struct Case {
        std::optional<int> stored;
        bool padListed;
        bool useGamepad;
        bool connected;
    };
    // With nothing stored, the gamepad step is on and the connected flag follows the joystick
    // list. A stored 1 turns the step on but leaves the flag false even with a pad listed. The
    // values 0 and 2 turn the step off.
    const std::vector<Case> cases = {
        {std::nullopt, true, true, true}, {std::nullopt, false, true, false},
        {1, true, true, false},           {0, true, false, false},
        {2, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? std::to_string(*c.stored) : "absent") << " listed "
                                        << c.padListed);
        Restart();
        // Stored before the controls are built, because their start reads it.
        if (c.stored) engine::Prefs::SetInt("UseGP", *c.stored);
        if (c.padListed) InputDriver::SetJoystickNames({"Xbox Wireless Controller"});
        BuildControls();
        EXPECT_EQ(pad->useGamepad, c.useGamepad);
        EXPECT_EQ(pad->gamepadIsConnected, c.connected);

        // Gives the A button something to do, so that a tap shows up in the count of uses.
        armoury->action.Set(armoury, &korvane::WeaponController::UseAction);
        const float yaw = motion->cameraVector.x;
        InputDriver::SetAxis("RightStickX", 1);
        InputDriver::TapKey(KeyCode::JoystickButton0);
        Frames(2);
        // The stored 1 also expects a use although its connected flag is false, so the button
        // depends on the pad list and not on that flag.
        EXPECT_EQ(armoury->used, c.useGamepad && c.padListed ? 1 : 0);
        // With nothing stored and no pad listed, the button does nothing but the stick still turns
        // the camera.
        EXPECT_EQ(motion->cameraVector.x != yaw, c.useGamepad) << "the stick is read without a pad test";
    }

    Restart();
    engine::Prefs::SetString("UseGP", "0");  // not an int: as if absent
    BuildControls();
    EXPECT_TRUE(pad->useGamepad);
}

TEST_F(GamepadTest, TheTriggersBumperAndDPadDriveThePlayer) {
    InputDriver::SetJoystickNames({"Xbox Wireless Controller"});
    BuildControls();
    // With an enemy in reach, the trigger stabs instead of firing as long as the player is not
    // aiming.
    armoury->enemyInReach = true;

    // The right trigger stabs in every frame while not aimed...
    InputDriver::SetAxis("RightTrigger", 1);
    Frames(3);
    EXPECT_EQ(armoury->stabbed, 3);
    EXPECT_EQ(armoury->fired, 0);
    InputDriver::SetAxis("RightTrigger", 0);
    // Cleared before aiming, so the next part tests firing alone.
    armoury->enemyInReach = false;

    // ...and fires in every frame while the left trigger aims.
    InputDriver::SetAxis("LeftTrigger", 1);
    Frames(2);
    EXPECT_TRUE(pad->inAiming);
    EXPECT_TRUE(psm->aimed);
    // Aiming swaps the active sensitivity for the aiming one, and letting go of the left trigger
    // restores the look value further down.
    EXPECT_EQ(pad->sensivity, pad->aimSensivity);
    EXPECT_FALSE(armoury->trigger) << "the pad never sets the automatic trigger";
    // The on-screen aim button is made fully transparent while the pad aims.
    EXPECT_EQ(pad->screenElements.aimButton->color().a, 0);
    InputDriver::SetAxis("RightTrigger", 1);
    Frames(3);
    EXPECT_EQ(armoury->fired, 3);
    InputDriver::SetAxis("RightTrigger", 0);
    InputDriver::SetAxis("LeftTrigger", 0);
    Frames(1);
    EXPECT_FALSE(pad->inAiming);
    EXPECT_FALSE(psm->aimed);
    EXPECT_EQ(pad->sensivity, pad->viewSensivity);

    // The bumper aims a grenade while held and throws it on release.
    armoury->grenades = 1;
    InputDriver::PressKey(KeyCode::JoystickButton5);
    Frames(2);
    EXPECT_TRUE(pad->inActionAiming);
    InputDriver::ReleaseKey(KeyCode::JoystickButton5);
    // The throw happens in the frame that sees the release, and the same frame ends the grenade
    // aim.
    Frames(1);
    EXPECT_EQ(armoury->thrown, 1);
    EXPECT_FALSE(pad->inActionAiming);
    Seconds(2);  // the throw's lock runs out

    // A held d-pad switches once per push.
    InputDriver::SetAxis("DPadX", -1);
    Frames(4);
    // Back to the centre, so that the next push counts as a new one. Four frames to the left and
    // two to the right make 2 switches, not 6.
    InputDriver::SetAxis("DPadX", 0);
    Frames(1);
    InputDriver::SetAxis("DPadX", 1);
    Frames(2);
    EXPECT_EQ(armoury->switched, 2);
}

TEST_F(GamepadTest, TheRightStickAddsAFixedAmountPerFrame) {
    InputDriver::SetJoystickNames({"Xbox Wireless Controller"});
    BuildControls();
    const float yaw = motion->cameraVector.x;
    InputDriver::SetAxis("RightStickX", 0.5f);
    Frames(3);
    // Three frames of 0.5 * 2 * 2 turn the view by 6 degrees.
    EXPECT_NEAR(motion->cameraVector.x - yaw, 3 * 0.5f * 2 * 2, 1e-3f);  // sensitivity 2, 2 degrees a frame
    Frames(3, 1.0f / 120);
    // The three shorter frames add another 6 degrees, for 12 in all. The turn is not scaled by
    // frame time, so the same second of stick movement turns further when more frames fit into it.
    EXPECT_NEAR(motion->cameraVector.x - yaw, 6 * 0.5f * 2 * 2, 1e-3f) << "faster at a higher frame rate";
}

TEST_F(GamepadTest, TheControllersOwnProfileLayoutFillsItsRecordsOnly) {
    // This setting fills the controller's own key records, which are separate from the mappings in
    // GamepadHelper and are checked separately here.
    engine::Prefs::SetString("GamepadProfile", "XboxAndroid");
    BuildControls();
    const auto& keys = pad->controlKeys;
    EXPECT_EQ(keys.healButton.joystickKey, KeyCode::JoystickButton0);
    EXPECT_EQ(keys.menuKey.joystickKey, KeyCode::JoystickButton1);
    EXPECT_EQ(keys.useButton.joystickKey, KeyCode::JoystickButton4);
    EXPECT_EQ(keys.healButton.keyboardKey, KeyCode::H) << "the keyboard key stays";
    // The "1*" stays in the text, whereas GamepadHelper cuts it off and keeps only the axis name.
    EXPECT_EQ(keys.aimHorizontal, "1*LeftTrigger") << "taken whole";
    EXPECT_EQ(keys.aimVertical, "1*RightTrigger");

    // A stored name never reaches outside the profiles' resources.
    for (const char* name : {"", "Generic", "../../Languages/English"}) {
        SCOPED_TRACE(name);
        Restart();
        engine::Prefs::SetString("GamepadProfile", name);
        BuildControls();
        EXPECT_EQ(pad->controlKeys.healButton.joystickKey, KeyCode::None);
        EXPECT_EQ(pad->controlKeys.aimHorizontal, "");
    }
    // Expected from the last name, the one with parent steps in it.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Refused resource path")) << log.Dump();
}

TEST_F(GamepadTest, TheMouseStepTurnsAndAimsOnlyWhenCalled) {
    // Turns the gamepad step off, so only the mouse step could move the view.
    engine::Prefs::SetInt("UseGP", 0);
    BuildControls();
    const engine::Vector3 before = motion->cameraVector;
    InputDriver::SetAxis("Mouse X", 1);
    InputDriver::SetAxis("Mouse Y", 0.5f);
    InputDriver::PressMouseButton(1);
    Frames(2);
    // The mouse axes and the right button are already set while these frames run, so an unchanged
    // view shows that MouseInput() has to be called explicitly.
    EXPECT_EQ(motion->cameraVector, before) << "no step of the frame runs it";
    EXPECT_FALSE(pad->inAiming);

    pad->MouseInput();
    // Axis 1 times sensitivity 2 times 3 gives 6 degrees. The vertical axis is subtracted, so 0.5
    // upwards gives -3.
    EXPECT_NEAR(motion->cameraVector.x - before.x, 1 * 2 * 3, 1e-4f);
    EXPECT_NEAR(motion->cameraVector.y - before.y, -0.5f * 2 * 3, 1e-4f);
    EXPECT_TRUE(pad->inAiming);
    EXPECT_EQ(armoury->aimedWeapon, 1);
    // Differs from the left trigger, which switches to the aiming sensitivity.
    EXPECT_EQ(pad->sensivity, pad->viewSensivity) << "the mouse keeps the look sensitivity";
}

}  // namespace
