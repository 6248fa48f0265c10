// The program from its main menu, driven by input scripts as a player taps the
// screen (1280 x 800): the first-run language, a new game, continuing, an
// arena, and settings that are still there when the game starts again on the
// same data folder.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/run.h"
#include "core/game_identity.h"
#include "engine/app/application.h"
#include "engine/input/input_script.h"
#include "engine/resources/resource_path.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/toggle.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Where the menu's widgets are on the screen, in pixels from the bottom left.
constexpr const char* kTapFirstLanguageList = "touch 0 began 640 460; touch 0 ended";
// The item shows only once the list is open, 100 pixels below the list's own tap at y 460, so a
// script must tap the list some frames earlier.
constexpr const char* kTapFirstLanguageEnglish = "touch 0 began 640 360; touch 0 ended";
constexpr const char* kTapStart = "touch 0 began 640 650; touch 0 ended";
constexpr const char* kTapHard = "touch 0 began 640 340; touch 0 ended";
constexpr const char* kTapDepotArena = "touch 0 began 1040 510; touch 0 ended";
constexpr const char* kTapPlayArena = "touch 0 began 1040 450; touch 0 ended";
constexpr const char* kTapSettings = "touch 0 began 640 250; touch 0 ended";
constexpr const char* kTapShowFps = "touch 0 began 1090 530; touch 0 ended";
constexpr const char* kTapLanguageList = "touch 0 began 1040 410; touch 0 ended";
// Needs the open list as well: the item lies 350 pixels below the tap at y 410 that opens it.
constexpr const char* kTapLanguageSpanish = "touch 0 began 1040 60; touch 0 ended";

// Each test gets one data folder, and its Play calls share it: a second Play is a restart that
// knows the first only through what was saved.
class MainMenuScenario : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = kvtest::MakeTempDir("menu-data");
    }
    // The store is static and would otherwise stay open on this test's folder, so it is closed
    // before the base fixture tears down.
    void TearDown() override {
        Prefs::Close();
        input.reset();
        EngineTest::TearDown();
    }

    // One run of korvane2 on the data folder, as `korvane2 --data DIR --input SCRIPT --frames N`.
    void Play(const std::string& script, int frames) {
        // Closing the store and resetting the engine drop what an earlier Play left in memory, so
        // a value read later must have come from the folder.
        Prefs::Close();
        Engine::Get().Reset();
        ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
        korvane::ApplyGameIdentity();
        Application::SetPersistentDataPath(data.string());
        input = InputScript::Parse(script, "menu script");
        // A failed ASSERT returns from Play alone; the calling test carries on to its own checks.
        ASSERT_TRUE(input && input->errors().empty());
        input->Play();
        // The store opens before the menu scene loads, so the menu starts with the saved language
        // and progress in reach.
        ASSERT_TRUE(Prefs::Open(data));
        ASSERT_TRUE(SceneManager::SetScenesFolder(std::filesystem::path(KV_SOURCE_DIR) / "scenes"));
        ASSERT_TRUE(SceneManager::LoadSceneNow(0)) << log.Dump();
        korvane::app::Options o;
        o.frames = frames;
        korvane::app::Run(o);
    }
    // What an earlier run left in the data folder.
    void Store(const std::function<void()>& writes) {
        // Same order as in Play, identity first and then the store. Closing it at the end leaves
        // the folder ready for Play to open.
        korvane::ApplyGameIdentity();
        ASSERT_TRUE(Prefs::Open(data));
        writes();
        Prefs::Close();
    }
    static std::string TextOf(const char* path) {
        GameObject* go = GameObject::Find(path);
        Text* text = go ? go->GetComponent<Text>() : nullptr;
        return text ? text->text() : std::string("<none>");
    }
    void ExpectQuietRun() {
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
    }

    std::filesystem::path data;
    std::unique_ptr<InputScript> input;
};

TEST_F(MainMenuScenario, AFirstRunChoosesTheLanguageThenANewGameStartsTheFirstLevel) {
    // The loading screen covers the menu for its first two seconds.
    Play(fmt::format("frame 150: {}\nframe 155: {}\nframe 300: {}\nframe 310: {}\n", kTapFirstLanguageList,
                     kTapFirstLanguageEnglish, kTapStart, kTapHard),
         420);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "lost saves"));
    EXPECT_EQ(SceneManager::GetActiveSceneBuildIndex(), 1);
    EXPECT_EQ(Prefs::GetString("Language"), "English");
    // The default of -1 differs from every expected value, so a key that was never written fails
    // too.
    EXPECT_EQ(Prefs::GetInt("Difficulty", -1), 2);
    EXPECT_EQ(Prefs::GetInt("LastPlayedLevel", -1), 1);
    EXPECT_FALSE(Prefs::HasKey("DryStart"));
    const auto& loads = SceneManager::loadsMade();
    // Play's own load, the menu reopened by the language choice at frame 155, then the level. The
    // reopened menu's two seconds, 120 frames at 60 a second, end near frame 275, before the tap
    // at 300.
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[1], (SceneLoad{0, "MainMenu"})) << "the language choice reopens the menu";
    ExpectQuietRun();
}

TEST_F(MainMenuScenario, ContinueOpensTheLastPlayedLevelWithItsSave) {
    // A stored language skips the first-run choice, so the first tap can go straight to the menu.
    Store([] {
        Prefs::SetString("Language", "Russian");
        Prefs::SetInt("LastPlayedLevel", 3);
        Prefs::SetInt("DryStart", 1);
    });
    // Frame 100 is about 1.7 s in, still within the loading screen's two seconds, and the run
    // stops at 150 with the menu loaded, so its label can be read.
    Play(fmt::format("frame 100: {}\n", kTapStart), 150);
    EXPECT_EQ(TextOf("/Menu/Main/Start/Label"), "Продолжить") << "before the tap's load";
    Play(fmt::format("frame 150: {}\n", kTapStart), 240);
    EXPECT_EQ(SceneManager::GetActiveSceneBuildIndex(), 3);
    EXPECT_FALSE(Prefs::HasKey("DryStart"));
    ExpectQuietRun();
}

TEST_F(MainMenuScenario, AnArenaEntryLeadsToTheArena) {
    Store([] { Prefs::SetString("Language", "English"); });
    // The first tap picks the entry and the second, ten frames later, starts it.
    Play(fmt::format("frame 150: {}\nframe 160: {}\n", kTapDepotArena, kTapPlayArena), 240);
    EXPECT_EQ(SceneManager::GetActiveSceneBuildIndex(), 9);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Arena");
    ExpectQuietRun();
}

TEST_F(MainMenuScenario, ASettingAndTheLanguageAreThereAfterARestart) {
    Store([] { Prefs::SetString("Language", "English"); });
    Play(fmt::format("frame 150: {}\nframe 160: {}\nframe 250: {}\nframe 255: {}\n", kTapSettings, kTapShowFps,
                     kTapLanguageList, kTapLanguageSpanish),
         300);
    ExpectQuietRun();

    // A new start of the program on the same folder.
    Play(fmt::format("frame 150: {}\n", kTapSettings), 160);
    EXPECT_EQ(Prefs::GetString("Language"), "Spanish");
    // No level was ever played on this folder, so the button offers a new game, not the continue
    // label of a folder with LastPlayedLevel.
    EXPECT_EQ(TextOf("/Menu/Main/Start/Label"), "Nueva partida");
    GameObject* showFps = GameObject::Find("/Menu/Settings/ShowFPS");
    ASSERT_NE(showFps, nullptr);
    // Being active in the hierarchy shows that the tap at frame 150 opened the settings page.
    EXPECT_TRUE(showFps->activeInHierarchy());
    EXPECT_TRUE(showFps->GetComponent<Toggle>()->isOn());
    EXPECT_EQ(GameObject::Find("/Menu/Settings/Language")->GetComponent<Dropdown>()->value(), 6);
    // Must hold before the next line reads element 0.
    ASSERT_EQ(ImmediateGui::labels().size(), 1u) << "the frame-time overlay is on";
    EXPECT_TRUE(ImmediateGui::labels()[0].text.ends_with("(60 fps)")) << ImmediateGui::labels()[0].text;
    ExpectQuietRun();
}

}  // namespace
