// Death and arena-end screens, scene changes behind the loading screen, and
// the cutscene skip button.
#include <string>
#include <vector>

#include "arena/exp.h"
#include "core/scene_params.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/storage/key_value_store.h"
#include "interface/gamepad_helper.h"
#include "levels/cutscene_manager.h"
#include "menu_fixture.h"
#include "player/player_damage_reciever.h"

namespace {

using korvane::LevelControl;

// Stands in for a real cutscene. The override counts the calls and does not pass them on to the
// base class, so a test can tell one skip from two.
class RecordingCutscene : public korvane::CutsceneManager {
    KV_COMPONENT(RecordingCutscene, korvane::CutsceneManager)
public:
    int stops = 0;
    void StopCutscene() override { ++stops; }
};
KV_REGISTER(RecordingCutscene) {}

// Starts each test in a loaded level that is past its start, and remembers how many scene loads
// had been made by then. The tests compare only the loads that come after that point.
class EndScreensTest : public kvtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        gui = Load();
        PastLevelStart();
        // Taken last, so that loads made while the level was set up are not counted.
        loadsAtStart = engine::SceneManager::loadsMade().size();
    }
    // Build indices of the scenes loaded since the level started.
    std::vector<int> Loads() const {
        std::vector<int> out;
        const auto& all = engine::SceneManager::loadsMade();
        for (std::size_t i = loadsAtStart; i < all.size(); ++i) out.push_back(all[i].buildIndex);
        return out;
    }
    bool LoadingScreenShown() const { return Splash()->black->gameObject()->activeSelf(); }

    korvane::InGameGUI* gui = nullptr;
    // Index of the first load that counts. A test that enters a level again has to set it anew.
    std::size_t loadsAtStart = 0;
};

// Seconds are counted from death: the panel comes between 1.9 and 2.1, the loading screen between
// 4.8 and 5.1, and the scene load between 5.9 and 6.2. A change to any delay in the routine moves
// all later checks.
TEST_F(EndScreensTest, DeathBlacksOutShowsThePanelAt2sAndReloadsBehindTheLoadingScreen) {
    // The player's damage component runs the routine, not the GUI that defines it. The checks
    // below follow without a frame, so the blackout must happen before the routine first waits.
    LevelControl::playerDamage->StartCoroutine(gui->SetDeathScreen());
    EXPECT_TRUE(gui->blackout);
    EXPECT_FALSE(LevelControl::guiHolder->gameObject()->activeSelf());
    EXPECT_TRUE(gui->blackScreenGui->gameObject()->activeSelf());

    // The menu can no longer be opened.
    engine::InputDriver::TapKey(engine::KeyCode::Escape);
    Seconds(1.9f);
    EXPECT_FALSE(gui->pauseStatus);
    EXPECT_FALSE(Shown(gui->deathPanel));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(gui->deathPanel));
    EXPECT_FALSE(Shown(gui->arenaEndPanel));

    Seconds(2.7f);  // 4.8 s after death
    EXPECT_FALSE(LoadingScreenShown());
    Seconds(0.3f);
    EXPECT_TRUE(LoadingScreenShown());
    EXPECT_FALSE(LevelControl::allowPause);
    EXPECT_EQ(Splash()->currentAction.stateName(), "FadeIn");
    Seconds(0.8f);
    // The fade is still running 0.8 s after the loading screen was seen, so nothing may be loaded
    // yet.
    EXPECT_EQ(Loads(), std::vector<int>{});
    Seconds(0.3f);
    // Build index 3 is the level being played, so this is a reload.
    EXPECT_EQ(Loads(), std::vector<int>{3});
}

TEST_F(EndScreensTest, TheArenaEndShowsItsOwnPanelAndStoresTheArenaBeforeTheRestart) {
    korvane::SceneParams::arenaStatus = true;
    korvane::Exp::currentLvl = 4;
    korvane::Exp::currentExp = 120;
    LevelControl::playerDamage->StartCoroutine(gui->SetWinScreen());
    Seconds(2.1f);
    EXPECT_TRUE(Shown(gui->arenaEndPanel));
    EXPECT_FALSE(Shown(gui->deathPanel));
    // At 2.1 s the panel is up but nothing is stored yet. Three seconds later, at 5.1 s, the level
    // and its points must be there, which is before the scene load at about 6 s.
    EXPECT_FALSE(engine::Prefs::HasKey(korvane::Exp::levelKey));
    Seconds(3.0f);
    EXPECT_EQ(engine::Prefs::GetInt(korvane::Exp::levelKey), 4);
    EXPECT_EQ(engine::Prefs::GetFloat(korvane::Exp::expKey), 120);
}

TEST_F(EndScreensTest, TheEndScreenRoutineEndsWithTheComponentThatRanIt) {
    LevelControl::playerDamage->StartCoroutine(gui->SetDeathScreen());
    // Switching off the object that runs the routine ends it. Six seconds is well past the 2 s at
    // which the panel would have appeared.
    LevelControl::playerDamage->gameObject()->SetActive(false);
    Seconds(6);
    EXPECT_FALSE(Shown(gui->deathPanel));
    EXPECT_EQ(Loads(), std::vector<int>{});
}

TEST_F(EndScreensTest, LevelChangesWaitForTheFadeThenLoadTheBuildIndex) {
    for (int next : {0, 5}) {
        SCOPED_TRACE(next);
        // The previous turn left for another scene, so the level is loaded again, and both the GUI
        // pointer and the load count are taken afresh.
        gui = Load();
        PastLevelStart();
        loadsAtStart = engine::SceneManager::loadsMade().size();
        gui->OpenMenu();
        gui->LoadNextLevel(next);
        // The menu closes first, so the fade runs at full speed.
        EXPECT_FALSE(gui->pauseStatus);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(LoadingScreenShown());
        // The loading picture is named after the build index of the scene to come, so index 5
        // shows the sprite "5".
        EXPECT_EQ(SpriteName(Splash()->picture.get()), std::to_string(next));
        // The load falls between 0.9 and 1.1 s after the call, when the fade is over.
        Seconds(0.9f);
        EXPECT_EQ(Loads(), std::vector<int>{});
        Seconds(0.2f);
        EXPECT_EQ(Loads(), std::vector<int>{next});
    }
}

TEST_F(EndScreensTest, RestartFromTheOpenMenuRunsAtFullSpeed) {
    gui->OpenMenu();
    gui->RestartLevel();
    EXPECT_FALSE(gui->pauseStatus);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // A restart shows the picture of the current level, index 3.
    EXPECT_EQ(SpriteName(Splash()->picture.get()), "3");
    Seconds(1.1f);
    EXPECT_EQ(Loads(), std::vector<int>{3});
}

TEST_F(EndScreensTest, QuitStoresTheArenaOnlyInAnArena) {
    for (bool arena : {false, true}) {
        SCOPED_TRACE(arena);
        // Starts each turn with an empty store, so a level key found after quitting can only come
        // from this turn.
        engine::Prefs::DeleteAll();
        korvane::SceneParams::arenaStatus = arena;
        gui->Quit();
        EXPECT_EQ(engine::Prefs::HasKey(korvane::Exp::levelKey), arena);
        // Quitting needs one frame and no fade, unlike a change of level.
        Frames(1);
        EXPECT_EQ(Loads(), std::vector<int>{0});
        loadsAtStart = engine::SceneManager::loadsMade().size();
        // Scene 0 has replaced the level, so the old GUI pointer must not be used in the next
        // turn.
        gui = Gui();
    }
}

TEST_F(EndScreensTest, SpaceSkipsTheCutsceneOnce) {
    auto* cutscene = Create("Intro")->AddComponent<RecordingCutscene>();
    gui->SetSkipCutsceneButton(cutscene);
    EXPECT_TRUE(Shown(gui->skipButton->gameObject()));
    engine::InputDriver::TapKey(engine::KeyCode::Space);
    Frames(2);
    EXPECT_FALSE(Shown(gui->skipButton->gameObject()));
    EXPECT_EQ(cutscene->stops, 1);
    // The button is hidden by now, and a second press must not reach the cutscene again.
    engine::InputDriver::TapKey(engine::KeyCode::Space);
    Frames(2);
    EXPECT_EQ(cutscene->stops, 1);
}

TEST_F(EndScreensTest, ThePadsBSkipsTooAndSpaceWithBInOneFrameSkipsOnce) {
    engine::InputDriver::SetJoystickNames({"Xbox Wireless Controller"});
    // Run by hand so that the pad is already known before the first press.
    korvane::GamepadHelper::CheckForReconnection();
    struct Case {
        const char* name;
        bool space;
        bool padB;
    };
    for (const Case& c : std::vector<Case>{{"pad B", false, true}, {"space and B together", true, true}}) {
        SCOPED_TRACE(c.name);
        // A new cutscene for each turn, so its count starts at 0.
        auto* cutscene = Create("Intro")->AddComponent<RecordingCutscene>();
        gui->SetSkipCutsceneButton(cutscene);
        if (c.space) engine::InputDriver::PressKey(engine::KeyCode::Space);
        if (c.padB) engine::InputDriver::PressKey(engine::KeyCode::JoystickButton1);
        // Both presses fall in this one frame. If each were handled by itself, the count would be
        // 2.
        Frames(1);
        // Both keys are released whichever was pressed, so the next turn begins with a fresh
        // press.
        engine::InputDriver::ReleaseKey(engine::KeyCode::Space);
        engine::InputDriver::ReleaseKey(engine::KeyCode::JoystickButton1);
        Frames(1);
        EXPECT_FALSE(Shown(gui->skipButton->gameObject()));
        EXPECT_EQ(cutscene->stops, 1);
    }
}

}  // namespace
