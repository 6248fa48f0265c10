// Opening and closing the pause menu, its refusals and its sub-panels.
#include <functional>
#include <string>
#include <vector>

#include "arena/arena_store.h"
#include "core/scene_params.h"
#include "engine/app/application.h"
#include "engine/base/time.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "interface/gamepad_helper.h"
#include "interface/orvik_gamepad.h"
#include "menu_fixture.h"
#include "player/player_state_machine.h"

namespace {

using korvane::LevelControl;

class PauseMenuTest : public kvtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        gui = Load();
        // The loading screen has to fade first, so that the tests start from normal play with the
        // menu closed.
        PastLevelStart();
    }
    // Both the flag and the slowed clock must agree. The scale is 0.01 and not zero, so game time
    // still creeps on while the menu is open.
    bool Paused() const { return gui->pauseStatus && engine::Time::timeScale() == 0.01f; }
    // Looks at the holder's own switch, not at its parents, since that switch is what opening and
    // closing the menu flips.
    bool HudShown() const { return LevelControl::guiHolder->gameObject()->activeSelf(); }

    korvane::InGameGUI* gui = nullptr;
};

TEST_F(PauseMenuTest, OpeningSlowsTimeFreesThePointerAndShowsThePhone) {
    // The sensitivities and the autoload flag are changed before the menu opens, so the checks on
    // the sliders and the switch show that OpenMenu copies the current values into the widgets.
    gui->joystick->viewSensivity = 3.5f;
    gui->joystick->aimSensivity = 0.75f;
    LevelControl::loadAtStart = false;
    // Leaves another sub-panel showing, so that the later checks prove that opening goes back to
    // the phone.
    gui->ShowSettingsPanel();

    gui->OpenMenu();
    EXPECT_TRUE(Paused());
    // The fixed step shrinks from 0.02 to 0.001, a factor of 20, while the clock slows by 100.
    // Closing has to restore both numbers.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.001f);
    EXPECT_TRUE(engine::Cursor::visible());
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Confined);
    EXPECT_FALSE(HudShown());
    EXPECT_TRUE(Shown(gui->mainPanel));
    EXPECT_TRUE(Shown(gui->smsPanel));
    EXPECT_FALSE(Shown(gui->settingsPanel));
    EXPECT_FLOAT_EQ(gui->lookSlider->value(), 3.5f);
    EXPECT_FLOAT_EQ(gui->aimSlider->value(), 0.75f);
    EXPECT_FALSE(gui->autoloadSwitch->isOn());

    gui->CloseMenu();
    EXPECT_FALSE(gui->pauseStatus);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(engine::Cursor::visible());
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    EXPECT_TRUE(HudShown());
    EXPECT_FALSE(Shown(gui->mainPanel));
}

TEST_F(PauseMenuTest, TheMenuStaysShutWhenThePlayerCannotPause) {
    // Every case needs the same refusal; storeClosedAfter marks the one where the attempt has a
    // side effect.
    struct Case {
        const char* name;
        std::function<void(korvane::InGameGUI*)> arrange;
        bool storeClosedAfter;
    };
    const std::vector<Case> cases = {
        {"pausing forbidden", [](auto*) { LevelControl::allowPause = false; }, false},
        {"aiming", [](auto*) { LevelControl::playerStateMachine->aimed = true; }, false},
        {"death sequence", [](auto* g) { g->blackout = true; }, false},
        {"arena store open",
         [](auto*) {
             // Needs both flags: the arena mode and a store that is open. The refused attempt
             // closes the store instead of opening the menu.
             korvane::SceneParams::arenaStatus = true;
             korvane::ArenaStore::storeIsOpened = true;
         },
         true},
    };
    // The cases share one loaded level, so each has to leave it as it found it or the next would
    // be refused for the wrong reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(gui);
        gui->OpenMenu();
        EXPECT_FALSE(gui->pauseStatus);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Shown(gui->mainPanel));
        // arenaStatus is part of the comparison because the store flag alone is also false in the
        // cases that have nothing to do with the arena.
        EXPECT_EQ(c.storeClosedAfter, korvane::SceneParams::arenaStatus && !korvane::ArenaStore::storeIsOpened);
        // All the conditions are put back whichever case ran. The store flag needs no reset, as
        // the last case expects it to be false already.
        LevelControl::allowPause = true;
        LevelControl::playerStateMachine->aimed = false;
        gui->blackout = false;
        korvane::SceneParams::arenaStatus = false;
    }
}

TEST_F(PauseMenuTest, EscapeTogglesAndTheBackgroundOpensOnly) {
    engine::InputDriver::TapKey(engine::KeyCode::Escape);
    Frames(2);
    EXPECT_TRUE(Paused());
    engine::InputDriver::TapKey(engine::KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(gui->pauseStatus);

    // The pad's Start toggles as Escape does.
    engine::InputDriver::SetJoystickNames({"Xbox Wireless Controller"});
    // Runs after the name is set and before the button is tapped, so that the pad is known when
    // its press arrives.
    korvane::GamepadHelper::CheckForReconnection();
    engine::InputDriver::TapKey(engine::KeyCode::JoystickButton7);
    Frames(2);
    EXPECT_TRUE(Paused());
    engine::InputDriver::TapKey(engine::KeyCode::JoystickButton7);
    Frames(2);
    EXPECT_FALSE(gui->pauseStatus);

    engine::Application::SetInBackground(true);
    Frames(1);
    EXPECT_TRUE(Paused());
    // Coming back to the foreground must not resume play; the player has to close the menu.
    engine::Application::SetInBackground(false);
    Frames(1);
    EXPECT_TRUE(Paused());

    // Already paused: going away again changes nothing.
    gui->ShowDebugPanel();
    // OpenMenu puts the phone panel in front, so the debug panel still showing afterwards proves
    // that it did not run a second time.
    engine::Application::SetInBackground(true);
    Frames(1);
    EXPECT_TRUE(Shown(gui->debugPanel));
}

TEST_F(PauseMenuTest, OneSubPanelAtATime) {
    gui->OpenMenu();
    // Collects the names of the active children in their order in the hierarchy, so a panel that
    // was left on appears in the result beside the expected one.
    const auto shown = [&] {
        std::vector<std::string> out;
        for (engine::Transform* panel : gui->menuDescriptions->children())
            if (panel->gameObject()->activeSelf()) out.push_back(panel->name());
        return out;
    };
    gui->ShowSettingsPanel();
    EXPECT_EQ(shown(), std::vector<std::string>{"Settings"});
    gui->ShowDebugPanel();
    EXPECT_EQ(shown(), std::vector<std::string>{"Debug"});
    gui->ShowSMSPanel();
    EXPECT_EQ(shown(), std::vector<std::string>{"SMS"});
    gui->HideAllPanels();
    // With nothing shown the list is empty, which is a state the Show calls above do not leave
    // behind.
    EXPECT_EQ(shown(), std::vector<std::string>{});
}

TEST_F(PauseMenuTest, EveryMenuWidgetIsFoundInTheGameTemplate) {
    // Searches the log for complaints about missing widgets, so a renamed object in the template
    // is reported here with the log text.
    EXPECT_FALSE(log.Contains("Menu Canvas has no")) << log.Dump();
    EXPECT_FALSE(log.Contains("MenuCanvas")) << log.Dump();  // the template reads cleanly
    EXPECT_FALSE(log.Contains("LoadScreenCanvas")) << log.Dump();
    // The list holds the addresses of the references, and each check tests the reference itself
    // for an object.
    for (const auto* widget : {&gui->notesPanel, &gui->smsPanel, &gui->settingsPanel, &gui->debugPanel, &gui->mainPanel,
                               &gui->deathPanel, &gui->arenaEndPanel, &gui->diaryPanel})
        EXPECT_TRUE(*widget);
    // These references have different types and are joined into one condition, so a failure does
    // not tell which of them is empty.
    EXPECT_TRUE(gui->objectivesScroll && gui->messagesScroll && gui->diaryContent && gui->skipButton);
    EXPECT_TRUE(gui->diaryPic && gui->lookSlider && gui->aimSlider && gui->autoloadSwitch);
}

}  // namespace
