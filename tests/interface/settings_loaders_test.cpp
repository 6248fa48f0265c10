// The settings loaders on their own widgets, the frame-time overlay and the
// menu's small labels.
#include <optional>
#include <string>

#include "engine/app/application.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "interface/cur.h"
#include "interface/fps_display.h"
#include "interface/fps_mode_loader.h"
#include "interface/inverse_mode_loader.h"
#include "interface/music_volume_pan.h"
#include "interface/rate_us_hider.h"
#include "interface/trigger_mode_loader.h"
#include "interface/ver_loader.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using namespace korvane;

class SettingsLoadersTest : public kvtest::EngineTest {
protected:
    // A toggle in the given state with the loader L beside it, started.
    template <class L>
    Toggle* ToggleWith(bool startsOn) {
        // The toggle gets its state before the loader is added, so the loader meets it as a scene
        // would have saved it. The one frame lets the loader start.
        GameObject* go = Create("Toggle");
        auto* toggle = go->AddComponent<Toggle>();
        toggle->SetIsOn(startsOn);
        go->AddComponent<L>();
        Frames(1);
        return toggle;
    }
};

TEST_F(SettingsLoadersTest, ModeTogglesShowWhatIsStoredAndKeepTheSceneStateWithoutIt) {
    // An empty stored value means that the key is absent, which is different from a stored 0.
    struct Case {
        const char* key;
        std::optional<int> stored;
        bool startsOn;
        bool shown;
    };
    // In the fpsmode and invmode rows with a stored value, the toggle starts in the opposite
    // state, so a loader that did nothing would fail them.
    const Case cases[] = {
        {"fpsmode", std::nullopt, true, true},       {"fpsmode", 1, false, true},     {"fpsmode", 0, true, false},
        {"invmode", std::nullopt, false, false},     {"invmode", 1, false, true},     {"invmode", 0, true, false},
        {"triggermode", std::nullopt, false, false}, {"triggermode", 0, true, false}, {"triggermode", 1, false, false},
    };
    for (const Case& c : cases) {
        // Both calls come before SetInt, so the value of this case is written after the restart
        // and is there when the loader starts.
        Engine::Get().Reset();
        Prefs::Close();
        if (c.stored) Prefs::SetInt(c.key, *c.stored);
        // Made a std::string so that == below compares the characters and not the addresses of two
        // literals.
        const std::string key = c.key;
        Toggle* toggle = key == "fpsmode"   ? ToggleWith<FPSModeLoader>(c.startsOn)
                         : key == "invmode" ? ToggleWith<InverseModeLoader>(c.startsOn)
                                            : ToggleWith<TriggerModeLoader>(c.startsOn);
        EXPECT_EQ(toggle->isOn(), c.shown) << c.key << " " << (c.stored ? std::to_string(*c.stored) : "absent");
        // Showing a setting must not write it: an absent key stays absent after the loader has
        // started.
        EXPECT_EQ(Prefs::HasKey(c.key), c.stored.has_value()) << c.key << ": only its switch stores it";
    }
}

TEST_F(SettingsLoadersTest, ALoaderWithoutItsWidgetLogsAndStillStores) {
    GameObject* go = Create("Bare");
    auto* pan = go->AddComponent<MusicVolumePan>();
    // The loader looks for its widget when it starts, so the error is in the log only after a
    // frame.
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MusicVolumePan on 'Bare': no widget beside it")) << log.Dump();
    // Storing does not go through the widget, so the value is kept although there is no slider to
    // show it.
    pan->SetNewVolume(0.9f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 0.9f);
}

TEST_F(SettingsLoadersTest, FrameTimeOverlayOnA1080PixelScreen) {
    Screen::SetSize(1920, 1080);
    Prefs::SetInt("ShowFPS", 1);
    auto* overlay = Create("Overlay")->AddComponent<FPSDisplay>();
    Frames(1, 0.02f);
    // The shown time is smoothed: from 0 it moves by a tenth of the gap, 0.1 * 0.02 = 0.002 s,
    // which reads as 2.0 ms and 1 / 0.002 = 500 fps.
    EXPECT_FLOAT_EQ(overlay->deltaTime, 0.002f) << "a tenth of the way to the frame time";
    // A fatal check, because the next line takes a reference to the first label.
    ASSERT_EQ(ImmediateGui::labels().size(), 1u);
    const GuiLabel& label = ImmediateGui::labels()[0];
    // The sizes follow the screen height: 1080 / 50 = 21.6 is cut to 21, and the font size is 1080
    // / 40 = 27.
    EXPECT_EQ(label.rect, (Rect{0, 0, 1920, 21}));
    EXPECT_EQ(label.style.fontSize, 27);
    EXPECT_EQ(label.style.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(label.style.textColor, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(label.text, "2.0 ms (500 fps)");
    // Each frame leaves nine tenths of the gap, so after 200 frames less than a billionth of it
    // remains and the text shows the true frame time.
    Frames(200, 0.02f);
    EXPECT_EQ(ImmediateGui::labels()[0].text, "20.0 ms (50 fps)");
}

TEST_F(SettingsLoadersTest, FrameTimeOverlayIsOffUnlessStoredAsOneWhenTheSceneBegins) {
    // Absent, 0 and 2 all leave the overlay off; a stored 2 shows that the test is for exactly 1
    // and not for any nonzero value.
    for (std::optional<int> stored : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{2}}) {
        Engine::Get().Reset();
        Prefs::Close();
        if (stored) Prefs::SetInt("ShowFPS", *stored);
        auto* overlay = Create("Overlay")->AddComponent<FPSDisplay>();
        // Written after the component is added but before its first frame. The overlay stays off,
        // so it must have read the setting when it was added.
        Prefs::SetInt("ShowFPS", 1);  // from the next scene on
        Frames(2);
        EXPECT_FALSE(overlay->show);
        EXPECT_TRUE(ImmediateGui::labels().empty());
    }
}

TEST_F(SettingsLoadersTest, FrameTimeTextRoundsHalfAwayFromZero) {
    struct Case {
        float deltaTime;
        const char* text;
    };
    // Ties go up: 0.25 ms becomes 0.3 where rounding to even would give 0.2, and a frame of 2 s is
    // 0.5 fps, shown as 1. A frame time of zero gives 0 fps instead of the infinity a plain
    // division would produce.
    for (const Case& c : {Case{1.0f / 60, "16.7 ms (60 fps)"},
                          {0.00025f, "0.3 ms (4000 fps)"},
                          {2.0f, "2000.0 ms (1 fps)"},
                          {0.0125f, "12.5 ms (80 fps)"},
                          {0.0f, "0.0 ms (0 fps)"}})
        EXPECT_EQ(FPSDisplay::FormatFrameTime(c.deltaTime), c.text) << c.deltaTime;
}

TEST_F(SettingsLoadersTest, VersionLabelAndRatingButtonFollowThePlatform) {
    struct Case {
        RuntimePlatform platform;
        const char* label;
        bool ratingShown;
    };
    // The label has three outcomes: filled with the version on Android, emptied on iPhone, and
    // left with the scene's "ver" on Linux. The rating button stays on Android alone.
    for (const Case& c : {Case{RuntimePlatform::Android, "ver: 1.4.2", true},
                          {RuntimePlatform::IPhonePlayer, "", false},
                          {RuntimePlatform::LinuxPlayer, "ver", false}}) {
        Engine::Get().Reset();
        Prefs::Close();
        // Platform and version are set after the reset and before the objects exist, so the two
        // components find them when they start.
        Application::SetPlatform(c.platform);
        Application::SetVersion("1.4.2");
        GameObject* version = Create("Version");
        version->AddComponent<Text>()->SetText("ver");
        version->AddComponent<VerLoader>();
        GameObject* rate = Create("RateUs");
        rate->AddComponent<RateUSHider>();
        Frames(1);
        EXPECT_EQ(version->GetComponent<Text>()->text(), c.label) << RuntimePlatformName(c.platform);
        EXPECT_EQ(rate->activeSelf(), c.ratingShown) << RuntimePlatformName(c.platform);
    }
}

TEST_F(SettingsLoadersTest, TheCKeySwitchesThePointer) {
    Create("Pointer")->AddComponent<Cur>()->hideState = true;
    Frames(1);
    EXPECT_TRUE(Cursor::visible());
    InputDriver::TapKey("c");
    Frames(2);
    EXPECT_FALSE(Cursor::visible());
    // One tap makes one switch: in the frames after it the pointer must not flip back.
    Frames(3);
    EXPECT_FALSE(Cursor::visible());
}

}  // namespace
