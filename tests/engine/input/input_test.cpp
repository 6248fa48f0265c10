/*
 * Feeds input the way a device would, through InputDriver or a text script, then runs frames and
 * checks what game code reads from Input. Key and touch changes wait in a queue until a frame
 * runs, and several changes to one key or finger are spread over as many frames; axis values can
 * be read at once. The script tests come last and use the same path, with frame numbers counted
 * from Play. The order is thus queue, run frames, read.
 */
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/screen.h"
#include "engine/scene/field_codec.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Records what the game would read in its own per-frame step.
class KeyWatcher : public Component {
    KV_COMPONENT(KeyWatcher, Component)
public:
    std::vector<std::string> seen;
    // Adds one entry for each frame, an empty one when nothing happened, so the index in seen
    // tells the frame. The parts come in a fixed order, and each ends in a blank that the expected
    // texts must have too.
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(KeyCode::Space)) s += "down ";
        if (Input::GetKey(KeyCode::Space)) s += "held ";
        if (Input::GetKeyUp(KeyCode::Space)) s += "up ";
        seen.push_back(s);
    }
};

class PauseWatcher : public Component {
    KV_COMPONENT(PauseWatcher, Component)
public:
    std::vector<bool> notices;
    void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};

KV_REGISTER(KeyWatcher) {}
KV_REGISTER(PauseWatcher) {}

class InputTest : public kvtest::EngineTest {};

TEST_F(InputTest, KeyIsDownOnlyInItsFirstFrameAndUpOnlyInItsLast) {
    auto* watcher = Create("Watcher")->AddComponent<KeyWatcher>();
    InputDriver::PressKey(KeyCode::Space);
    Frames(3);
    // Released by name although it was pressed by code; both have to reach the same key.
    InputDriver::ReleaseKey("space");
    Frames(2);
    // In the fourth frame the key is up and no longer held, so GetKey and GetKeyUp are never true
    // together here.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"down held ", "held ", "held ", "up ", ""}));
}

TEST_F(InputTest, NamesAndCodesReadTheSameKey) {
    InputDriver::PressKey(KeyCode::JoystickButton3);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("JoystickButton3"));
    EXPECT_TRUE(Input::GetKeyDown("joystick button 3"));
    EXPECT_TRUE(Input::GetKey(ParseKeyCode("JoystickButton" + std::to_string(3))));
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton2));
}

TEST_F(InputTest, TapIsDownInOneFrameAndUpInTheNext) {
    // A tap queues the press and the release at once. Since one change is played per frame, the
    // key still counts as down for one whole frame.
    InputDriver::TapKey(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

// Changes queued before one frame play one per frame, none lost: a script's
// double tap is two taps.
TEST_F(InputTest, QueuedChangesToOneKeyAreEachPlayedInTurn) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<bool> queue;  // true: press, false: release
        V seen;
    };
    // Each list of expected entries is one frame longer than its queue, to show the state that
    // remains. The second press in "press twice" changes nothing, so no second "down" appears.
    const Case cases[] = {
        {"double tap", {true, false, true, false}, {"down held ", "up ", "down held ", "up ", ""}},
        {"press, release, press", {true, false, true}, {"down held ", "up ", "down held ", "held "}},
        {"press twice", {true, true}, {"down held ", "held ", "held "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case "press, release, press" ends with the key held. Without a reset the next case
        // would start with a held key and miss its "down".
        engine::Engine::Get().Reset();
        auto* watcher = Create("Watcher")->AddComponent<KeyWatcher>();
        for (bool press : c.queue)
            press ? InputDriver::PressKey(KeyCode::Space) : InputDriver::ReleaseKey(KeyCode::Space);
        // Runs one frame for each expected entry, so that both lists have the same length.
        Frames(static_cast<int>(c.seen.size()));
        EXPECT_EQ(watcher->seen, c.seen);
    }
}

TEST_F(InputTest, PressingAHeldKeyDoesNotMakeItDownAgain) {
    InputDriver::PressKey(KeyCode::C);
    Frames(2);
    // This press reaches a key that is already held. GetKeyDown reports the change from up to
    // down, not the call.
    InputDriver::PressKey(KeyCode::C);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::C));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::C));
}

TEST(KeyCodeNames, ParseBothSpellingsAndRefuseUnknownOnes) {
    struct Case {
        const char* name;
        KeyCode code;
    };
    // Case can change the meaning: "Equals" is the main key and "equals" the one on the keypad. In
    // the same way "1" is the top row and "[1]" the keypad. Names must match in full, so "space "
    // with a trailing blank gives None.
    const Case cases[] = {
        {"JoystickButton0", KeyCode::JoystickButton0},
        {"JoystickButton19", KeyCode::JoystickButton19},
        {"joystick button 7", KeyCode::JoystickButton7},
        {"space", KeyCode::Space},
        {"Space", KeyCode::Space},
        {"Escape", KeyCode::Escape},
        {"escape", KeyCode::Escape},
        {"a", KeyCode::A},
        {"A", KeyCode::A},
        {"f", KeyCode::F},
        {"F1", KeyCode::F1},
        {"1", KeyCode::Alpha1},
        {"[1]", KeyCode::Keypad1},
        {"left shift", KeyCode::LeftShift},
        {"LeftShift", KeyCode::LeftShift},
        {"up", KeyCode::UpArrow},
        {"Equals", KeyCode::Equals},
        {"equals", KeyCode::KeypadEquals},
        {"mouse 1", KeyCode::Mouse1},
        {"JoystickButton20", KeyCode::None},
        {"JoystickButton", KeyCode::None},
        {"", KeyCode::None},
        {"Jump", KeyCode::None},
        {"space ", KeyCode::None},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseKeyCode(c.name), c.code) << '"' << c.name << '"';
    // Each code's own name must read back to that code, which also rules out two codes sharing one
    // name.
    for (int k = 1; k < kKeyCodeCount; ++k) {
        const auto code = static_cast<KeyCode>(k);
        EXPECT_EQ(ParseKeyCode(KeyCodeName(code)), code) << KeyCodeName(code);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::None), "None");
}

TEST_F(InputTest, UnknownKeyNameReadsFalseAndIsLoggedOnce) {
    // Reading an unknown name gives false each time, but only the first of the three reads logs a
    // warning.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Input::GetKeyDown("Jump"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << log.Dump();
}

TEST_F(InputTest, AxesReadWhatTheDriverSetAndUnknownOnesReadZeroWithOneWarningPerName) {
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    InputDriver::SetAxis("Mouse X", -0.25f);
    InputDriver::SetAxis("RightStickX", 0.75f);
    // Makes the name known without giving it a value, so it reads 0 with no warning.
    InputDriver::SetUpAxis("LeftTrigger");
    EXPECT_EQ(Input::GetAxis("Mouse X"), -0.25f);
    EXPECT_EQ(Input::GetAxisRaw("RightStickX"), 0.75f);
    EXPECT_EQ(Input::GetAxis("LeftTrigger"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();

    // Six reads over three frames give two warnings, one for each name, whichever of the two
    // functions did the reading.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
        EXPECT_EQ(Input::GetAxisRaw("Hoizontal"), 0.0f);
        Frames(1);
    }
    // Clearing sets the values to zero but doesn't forget the names.
    InputDriver::ClearAxes();
    EXPECT_EQ(Input::GetAxis("RightStickX"), 0.0f);  // it was set once: known
    EXPECT_EQ(log.Count(LogLevel::Warning, "Input axis \"No Such Axis\" is not set up; it reads 0"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Input axis \"Hoizontal\" is not set up; it reads 0"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << log.Dump();
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    const float dt = 0.02f;
    InputDriver::BeginTouch(4, {100, 200});
    Frames(1, dt);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 4);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 200));
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
    // A touch that has just begun has no earlier change to measure from, so its time and its
    // movement are both zero.
    EXPECT_EQ(t.deltaTime, 0.0f);

    Frames(1, dt);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_NEAR(t.deltaTime, dt, 1e-5f);

    // The move's own time runs from the touch's last change, two frames back.
    InputDriver::MoveTouch(4, {110, 195});
    Frames(1, dt);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(110, 195));
    EXPECT_EQ(t.deltaPosition, Vector2(10, -5));
    EXPECT_NEAR(t.deltaTime, 2 * dt, 1e-5f);

    InputDriver::MoveTouch(4, {110, 195});  // no change: still
    Frames(1, dt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // The end may bring a new position. The movement is counted from the last one, 120 - 110 = 10,
    // and reported together with Ended.
    InputDriver::EndTouch(4, {120, 195});
    Frames(1, dt);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.deltaPosition, Vector2(10, 0));

    // An ended touch is still listed in the frame that reports its end and is gone in the next.
    Frames(1, dt);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ChangesToOneFingerInOneFrameArePlayedOverSeveralFrames) {
    // Each finger has its own queue. Finger 0 needs three frames for its three changes, while
    // finger 1 begins in the first frame without waiting for them.
    InputDriver::BeginTouch(0, {10, 10});
    InputDriver::MoveTouch(0, {20, 10});
    InputDriver::EndTouch(0);
    InputDriver::BeginTouch(1, {500, 10});
    std::vector<std::string> phases;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        std::string frame;
        // Writes a touch as its finger number and phase, such as "0Began ", so one string
        // describes the whole frame.
        for (const Touch& t : Input::touches()) frame += std::to_string(t.fingerId) + TouchPhaseName(t.phase) + " ";
        phases.push_back(frame);
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"0Began 1Began ", "0Moved 1Stationary ", "0Ended 1Stationary ",
                                                "1Stationary "}));
}

TEST_F(InputTest, CanceledTouchIsReportedOnceAndStrayChangesAreIgnored) {
    // Finger 7 never began, so this move is dropped with a warning. The second BeginTouch for
    // finger 2 causes the other of the two warnings counted at the end.
    InputDriver::MoveTouch(7, {1, 1});
    InputDriver::BeginTouch(2, {5, 5});
    Frames(1);
    InputDriver::BeginTouch(2, {6, 6});  // already down
    InputDriver::CancelTouch(2);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    // The refused second begin still uses up this frame, so the cancel queued behind it is only
    // played in the next one.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << log.Dump();
}

TEST_F(InputTest, BadTouchIndexIsLoggedAndGivesADefaultTouch) {
    Touch t = Input::GetTouch(3);
    // The default finger number is -1, so the result can't be taken for finger 0.
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(InputTest, MouseButtonsAndJoystickNames) {
    // The empty name must stay in the list, because a name's position tells which joystick it
    // belongs to.
    InputDriver::SetJoystickNames({"Xbox Wireless Controller", ""});
    InputDriver::PressMouseButton(1);
    InputDriver::SetMousePosition({320, 240});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // A mouse button is also a key: button 1 and KeyCode::Mouse1 share one state.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(320, 240, 0));
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Xbox Wireless Controller", ""}));
}

TEST_F(InputTest, CursorStateIsKept) {
    EXPECT_TRUE(Cursor::visible());
    Cursor::SetVisible(false);
    Cursor::SetLockState(CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    // The cursor settings are static and outlive any scene object, so Reset has to bring back the
    // defaults.
    Engine::Get().Reset();
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

// --- the input script ----------------------------------------------------------

TEST_F(InputTest, ScriptPlaysEachCommandInItsFrame) {
    auto* watcher = Create("Watcher")->AddComponent<KeyWatcher>();
    // Frame 3 is written before frame 2, since commands are played by frame number and not by
    // their place in the text. Semicolons separate the commands of one line, and quotes hold
    // together a name with a blank in it.
    auto script = InputScript::Parse(R"(# a walk and a jump
frame 3: key up space
frame 2: key down space ; axis "Mouse X" 0.5
frame 2: touch 1 began 100 200
frame 4: touch 1 moved 130 200; pad tap 0
frame 5: touch 1 ended; joysticks "Pad One" "Pad Two"; dpi 0; screen 1920 1080
)");
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->errors().empty());
    EXPECT_EQ(script->lastFrame(), 5);
    script->Play();

    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // This is frame 2, in which the axis is set and the touch begins.
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.5f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Runs frames 3 and 4 together, so the checks below see the state of frame 4.
    Frames(2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The tap was written for frame 4 only; its release follows by itself in frame 5.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton0));
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad One", "Pad Two"}));
    EXPECT_EQ(Screen::dpi(), 0.0f);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"", "down held ", "up ", "", ""}));
}

TEST_F(InputTest, ScriptFramesCountFromPlay) {
    // Frames that ran before Play don't count, so the script's frame 1 is the eleventh one here.
    Frames(10);
    auto script = InputScript::Parse("frame 1: key down a\n");
    script->Play();
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_EQ(script->frame(), 1);
}

TEST_F(InputTest, ScriptBackgroundCommandSendsThePauseNotice) {
    auto* watcher = Create("App")->AddComponent<PauseWatcher>();
    auto script = InputScript::Parse("frame 2: background on\nframe 4: background off\n");
    script->Play();
    Frames(5);
    // One notice for each change: the frames between "on" and "off" add none.
    EXPECT_EQ(watcher->notices, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, ScriptLinesThatCannotBeReadAreReportedAndLeftOut) {
    auto script = InputScript::Parse(
        "frame 1: key down spcae\n"
        "frame 0: key down a\n"
        "key down b\n"
        "frame 2: touch x began 1 2\n"
        "frame 2: touch 0 began 1\n"
        "frame 2: key down c; jump; axis \"Mouse X 1\n"
        "frame 3: pad down 20; mouse down 7; dpi -1; background maybe\n"
        "frame 3: key up c\n",
        "test.txt");
    // Bad commands don't void the script: Parse still returns one that plays the rest, even the
    // good command on a line with errors.
    ASSERT_TRUE(script);
    EXPECT_EQ(script->commands().size(), 2u);
    EXPECT_EQ(script->errors().size(), 11u) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "test.txt line 1: unknown key \"spcae\""));
    EXPECT_TRUE(log.Contains("test.txt line 6: unknown command \"jump\""));
    script->Play();
    Frames(2);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
}

TEST_F(InputTest, ScriptLoadsFromAFileWithAnyLineEnds) {
    const auto file = kvtest::MakeTempDir("script") / "walk.txt";
    // Binary mode keeps the stream from changing the line ends. The file has both "\r\n" and a
    // lone "\r".
    std::ofstream(file, std::ios::binary) << "frame 1: axis Vertical 1\r\nframe 2: axis Vertical 0\r";
    auto script = InputScript::Load(file);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->errors().empty()) << log.Dump();
    script->Play();
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, MissingScriptFileIsAnError) {
    // The directory exists but the file doesn't. The result is null, so a caller has to test it
    // before calling Play.
    EXPECT_EQ(InputScript::Load(kvtest::MakeTempDir("script") / "none.txt"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(InputTest, StoppedOrDestroyedScriptFeedsNothing) {
    auto script = InputScript::Parse("frame 2: key down a\nframe 3: key down b\n");
    script->Play();
    Frames(1);
    // Destroyed after frame 1, before its first command is due. Play doesn't keep a script alive,
    // so its owner must hold it for as long as it should run.
    script.reset();
    // Runs past frames 2 and 3, where the two presses would have come.
    Frames(3);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
}

}  // namespace
