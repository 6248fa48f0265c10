// The settings panel of the main menu: what its loaders show and store when it
// opens, and what its widgets store when the player moves them.
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/music_player.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/render/screen.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "main_menu_fixture.h"

namespace {

using namespace engine;

constexpr const char* kPanel = "/Menu/Settings";

// Every key a settings widget reads.
const std::vector<std::string> kSettingsKeys = {
    "MusicVolume", "ResolutionSet", "Quality",      "LimFPS",     "ShowFPS", "AimSens", "LookSens",
    "aimOffsetX",  "aimOffsetY",    "GlobalVolume", "Difficulty", "fpsmode", "invmode", "triggermode"};

// Returns the keys that exist whatever their values, so a test can tell a stored default from one
// that is merely shown.
std::set<std::string> StoredSettings() {
    std::set<std::string> stored;
    for (const auto& key : kSettingsKeys)
        if (Prefs::HasKey(key)) stored.insert(key);
    return stored;
}

class SettingsPanelTest : public kvtest::MainMenuSceneTest {
protected:
    // A failed ASSERT in here ends this helper but not the test that called it; the test then goes
    // on without an open panel.
    void OpenPanel() {
        OpenMenuIn("English");
        Seconds(2.5f);  // the menu's loading screen has faded out
        Click("/Menu/Main/SettingsButton");
        Frames(1);
        ASSERT_TRUE(Shown(kPanel));
    }
    // The names are those of scene objects, which need not equal the store's keys: the slider
    // "AimOffsetX" stores under "aimOffsetX" and "Resolution" under "ResolutionSet".
    static Slider* SliderAt(const char* name) { return Get<Slider>(fmt::format("{}/{}", kPanel, name)); }
    static Toggle* ToggleAt(const char* name) { return Get<Toggle>(fmt::format("{}/{}", kPanel, name)); }
    static Dropdown* Difficulty() { return Get<Dropdown>("/Menu/Settings/DifficultyChoice"); }
};

TEST_F(SettingsPanelTest, AFreshInstallStoresOnlyTheFiveDefaultsAndShowsTheRest) {
    // Takes the steps of OpenPanel one by one, because the state has to be read after the menu has
    // loaded and before the panel opens.
    OpenMenuIn("English");
    Seconds(2.5f);
    // Remembered here so that the requests made while the menu loaded do not count as the panel's.
    const std::size_t qualityRequests = QualitySettings::requests().size();
    // Set from code, the widgets' values must reach no listener: the overall volume is untouched.
    AudioListener::SetVolume(0.7f);
    EXPECT_EQ(StoredSettings(), std::set<std::string>{}) << "the panel is closed";
    Click("/Menu/Main/SettingsButton");
    Frames(1);

    // Five loaders write their default on opening. The other settings are shown at a default while
    // their keys stay absent.
    EXPECT_EQ(StoredSettings(),
              (std::set<std::string>{"MusicVolume", "ResolutionSet", "Quality", "LimFPS", "ShowFPS"}));
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 0.3f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("ResolutionSet"), 1.0f);
    EXPECT_EQ(Prefs::GetInt("Quality"), 1);
    EXPECT_EQ(Prefs::GetInt("LimFPS"), 60);
    EXPECT_EQ(Prefs::GetInt("ShowFPS"), 0);

    // Within this test the struct hides the fixture's function of the same name, so Shown means a
    // table row from here on.
    struct Shown {
        const char* slider;
        float value;
    };
    for (const Shown& s : {Shown{"LookSens", 2},
                           {"AimSens", 1},
                           {"AimOffsetX", 0},
                           {"AimOffsetY", 0},
                           {"GlobalVolume", 1},
                           {"MusicVolume", 0.3f},
                           {"Resolution", 1}})
        EXPECT_FLOAT_EQ(SliderAt(s.slider)->value(), s.value) << s.slider;
    EXPECT_TRUE(ToggleAt("Quality")->isOn());
    // The limit toggle is off at 60 and on at 40, so the stored default of 60 shows as off.
    EXPECT_FALSE(ToggleAt("LimFPS")->isOn());
    EXPECT_FALSE(ToggleAt("ShowFPS")->isOn());
    EXPECT_EQ(Difficulty()->value(), 1);
    // Opening makes exactly one quality request. The count is a fatal check, since back() below
    // needs an entry to read.
    ASSERT_EQ(QualitySettings::requests().size(), qualityRequests + 1);
    EXPECT_EQ(QualitySettings::requests().back(), (QualitySettings::LevelRequest{1, true}));
    // 0.7 differs from the 1 that the overall volume slider now shows, so a listener that ran
    // would have changed it.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

// Loading a stored value into a widget is no move of the player's: no listener
// runs, so the stored volume is not applied at opening and nothing is stored again.
TEST_F(SettingsPanelTest, StoredValuesAreShownAtOpeningWithoutReachingTheListeners) {
    // Each stored value differs from what a fresh install shows, so a widget that was left at its
    // default would be caught.
    Prefs::SetFloat("LookSens", 3.5f);
    Prefs::SetFloat("aimOffsetY", -40);
    Prefs::SetFloat("GlobalVolume", 0.25f);
    Prefs::SetInt("Quality", 0);
    Prefs::SetInt("LimFPS", 40);
    Prefs::SetInt("ShowFPS", 1);
    Prefs::SetInt("Difficulty", 2);
    AudioListener::SetVolume(1.0f);
    OpenPanel();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FLOAT_EQ(SliderAt("LookSens")->value(), 3.5f);
    EXPECT_FLOAT_EQ(SliderAt("AimOffsetY")->value(), -40);
    EXPECT_FLOAT_EQ(SliderAt("GlobalVolume")->value(), 0.25f);
    EXPECT_FALSE(ToggleAt("Quality")->isOn());
    // Quality is unlike the volume: its loader applies the stored level on opening, without
    // waiting for the player to move the toggle.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(ToggleAt("LimFPS")->isOn());
    EXPECT_TRUE(ToggleAt("ShowFPS")->isOn());
    EXPECT_EQ(Difficulty()->value(), 2);
}

TEST_F(SettingsPanelTest, MovingASliderStoresItsValue) {
    OpenPanel();
    // Pairs a slider with the key it writes; each value differs from the slider's default, so an
    // unchanged store cannot pass.
    struct Move {
        const char* slider;
        float value;
        const char* key;
    };
    for (const Move& m : {Move{"LookSens", 4.0f, "LookSens"},
                          {"AimSens", 0.5f, "AimSens"},
                          {"AimOffsetX", 120, "aimOffsetX"},
                          {"AimOffsetY", -35, "aimOffsetY"},
                          {"MusicVolume", 0.8f, "MusicVolume"},
                          {"Resolution", 0.6f, "ResolutionSet"}}) {
        // Moves the slider as the player would, so its listener runs. A false result means the
        // move was not taken, and the check on the store would then be pointless.
        ASSERT_TRUE(SliderAt(m.slider)->SimulateSetValue(m.value)) << m.slider;
        // The fallback of -1 is none of the values in the table, so an absent key fails instead of
        // looking like a stored number.
        EXPECT_FLOAT_EQ(Prefs::GetFloat(m.key, -1), m.value) << m.slider;
    }
}

TEST_F(SettingsPanelTest, OverallVolumeIsHeardAtOnceTheMusicVolumeAtTheNextLevel) {
    OpenPanel();
    AudioListener::SetVolume(1.0f);
    ASSERT_TRUE(SliderAt("MusicVolume")->SimulateSetValue(0.6f));
    // The music slider stores its value but leaves the overall volume as it was.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    ASSERT_TRUE(SliderAt("GlobalVolume")->SimulateSetValue(0.4f));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("GlobalVolume"), 0.4f);

    // The next level's music player starts at the stored volume.
    ASSERT_TRUE(SceneManager::LoadSceneNow(1)) << log.Dump();
    GameObject* music = Create("MusicPlayer");
    // The source is added first so that the music player finds it beside itself. No frame is
    // played before the check, so the volume is already set when the component is added.
    auto* source = music->AddComponent<AudioSource>();
    music->AddComponent<korvane::MusicPlayer>();
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    // The overall volume belongs to the listener and not to a level, so it outlasts the scene
    // load.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
}

TEST_F(SettingsPanelTest, TogglesStoreTheirSettings) {
    OpenPanel();
    Toggle* limit = ToggleAt("LimFPS");
    // The clicks below flip whatever state they find, so the starting state has to be certain: on
    // stores 40, off stores 60.
    ASSERT_FALSE(limit->isOn());
    ASSERT_TRUE(limit->SimulateClick());
    EXPECT_EQ(Prefs::GetInt("LimFPS"), 40);
    ASSERT_TRUE(limit->SimulateClick());
    EXPECT_EQ(Prefs::GetInt("LimFPS"), 60);

    // The toggle is on by default at level 1, so one click turns it off and stores 0.
    ASSERT_TRUE(ToggleAt("Quality")->SimulateClick());
    EXPECT_EQ(Prefs::GetInt("Quality"), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0) << "applied at once";

    ASSERT_TRUE(ToggleAt("ShowFPS")->SimulateClick());
    EXPECT_EQ(Prefs::GetInt("ShowFPS"), 1);
    ASSERT_TRUE(Difficulty()->SimulateSelect(0));
    // The fallback of -1 keeps an absent key apart from the stored 0 expected here.
    EXPECT_EQ(Prefs::GetInt("Difficulty", -1), 0);
}

TEST_F(SettingsPanelTest, AStoredLimitOf60ShowsTheToggleOff) {
    // Stores the value explicitly before the panel opens, so it comes from the store and not from
    // the default written on a fresh install.
    Prefs::SetInt("LimFPS", 60);
    OpenPanel();
    EXPECT_FALSE(ToggleAt("LimFPS")->isOn());
    // Sets the toggle to a given state where a click would flip it; turning it on replaces the
    // stored 60 with 40.
    ASSERT_TRUE(ToggleAt("LimFPS")->SimulateSetIsOn(true));
    EXPECT_EQ(Prefs::GetInt("LimFPS"), 40);
}

}  // namespace
