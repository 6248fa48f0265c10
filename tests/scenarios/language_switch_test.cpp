// A level's interface in the player's language: texts hold codes in the scene,
// the player switches the language in the settings panel, the level reloads
// and every text, hidden panels included, reads in the new language.
#include <fstream>

#include "engine/resources/resource_path.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class LanguageSwitchTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto root = kvtest::MakeTempDir("language-room");
        std::filesystem::create_directories(root / "Languages");
        auto write = [&](const char* name, const char* text) {
            std::ofstream(root / "Languages" / name, std::ios::binary) << text;
        };
        write("English.txt", "GAMESAVED\nGame saved\nLOADSCREEN\nLoading...\nSTARTNEWGAME\nNew game\n");
        // Russian lacks one code: it falls back to English.
        write("Russian.txt", "GAMESAVED\nИгра сохранена\r\nLOADSCREEN\nЗагрузка...\r\n");
        write("RoomEnglish.txt", "LEVELDESCR1\nFind the key\n");
        write("RoomRussian.txt", "LEVELDESCR1\nНайдите ключ\n");
        ResourceRoot::Set(root);
        SceneManager::SetBuildList({"LanguageRoom"}, kvtest::DataDir() / "scenes");
    }
    static std::string Shown(const char* path) {
        GameObject* go = GameObject::Find(path);
        Text* text = go ? go->GetComponent<Text>() : nullptr;
        return text ? text->text() : "<no text at " + std::string(path) + ">";
    }
    std::vector<std::string> Screen() {
        return {Shown("/_global/GuiCanvas/Saved"), Shown("/_global/GuiCanvas/Objective"),
                Shown("/_global/GuiCanvas/Score"), Shown("/_global/Menu Canvas/Settings/Title"),
                Shown("/_global/Menu Canvas/Pause/Caption")};
    }
};

TEST_F(LanguageSwitchTest, ThePlayerSwitchesToRussianAndTheReloadedLevelReadsInRussian) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0)) << log.Dump();
    Frames(3);
    EXPECT_EQ(Screen(), (std::vector<std::string>{"Game saved", "Find the key", "$120", "New game", "Loading..."}));

    auto* dropdown = GameObject::Find("/_global/Menu Canvas/Settings/Language")->GetComponent<Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->value(), 0);
    Seconds(2.0f);
    ASSERT_TRUE(dropdown->SimulateSelect(2));
    Frames(3);

    EXPECT_EQ(SceneManager::loadsMade().size(), 2u);
    EXPECT_EQ(Prefs::GetString("Language"), "Russian");
    EXPECT_EQ(Screen(),
              (std::vector<std::string>{"Игра сохранена", "Найдите ключ", "$120", "New game", "Загрузка..."}));
    auto* reloaded = GameObject::Find("/_global/Menu Canvas/Settings/Language")->GetComponent<Dropdown>();
    EXPECT_EQ(reloaded->value(), 2);
    // The room is no playable level, so the level controller complains and the
    // interface misses its HUD widgets; the texts must not complain.
    for (const auto& e : log.entries())
        EXPECT_FALSE(e.level != LogLevel::Message && e.file.starts_with("interface/") &&
                     !e.text.starts_with("InGameGUI: the scene has no"))
            << e.text;
    EXPECT_FALSE(log.Contains("not found in translation")) << log.Dump();
}

TEST_F(LanguageSwitchTest, ALevelWithoutItsLevelFileShowsTheCodeAndGoesOn) {
    Prefs::SetString("Language", "Japanese");  // no Japanese files at all
    ASSERT_TRUE(SceneManager::LoadSceneNow(0)) << log.Dump();
    Frames(3);
    EXPECT_EQ(Screen(), (std::vector<std::string>{"Game saved", "LEVELDESCR1", "$120", "New game", "Loading..."}));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Languages/RoomJapanese file not found."));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "LEVELDESCR1 not found in translation"));
    EXPECT_EQ(GameObject::Find("/_global/Menu Canvas/Settings/Language")->GetComponent<Dropdown>()->value(), 4);
}

}  // namespace
