#pragma once
// The game's own main menu scene (scenes/MainMenu) on the game's resources,
// with helpers to read its panels and press its widgets as a player would.
#include <filesystem>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "interface/main_menu.h"
#include "support/game_fixture.h"

namespace kvtest {

class MainMenuSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::SetScenesFolder(std::filesystem::path(KV_SOURCE_DIR) / "scenes"));
    }

    // A new run on an empty store, for tables of cases.
    void Fresh() {
        engine::Engine::Get().Reset();
        engine::Prefs::Close();
        log.Clear();
        ASSERT_TRUE(engine::SceneManager::SetScenesFolder(std::filesystem::path(KV_SOURCE_DIR) / "scenes"));
    }
    // Loads scene 0 and runs its first frame (the start steps).
    void OpenMenu() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0)) << log.Dump();
        Frames(1);
    }
    // A visit after the language choice.
    void OpenMenuIn(const std::string& language) {
        engine::Prefs::SetString("Language", language);
        OpenMenu();
    }

    static engine::GameObject* At(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    template <class T>
    static T* Get(const std::string& path) {
        engine::GameObject* go = At(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        auto* text = Get<engine::Text>(path);
        return text ? text->text() : "<no text at " + path + ">";
    }
    static void Click(const std::string& path) {
        auto* button = Get<engine::Button>(path);
        ASSERT_NE(button, nullptr) << path;
        EXPECT_TRUE(button->SimulateClick()) << path;
    }
    static korvane::MainMenu* Menu() { return Get<korvane::MainMenu>("/Menu"); }
    // The build index of the last scene load made.
    static int LastLoad() {
        const auto& loads = engine::SceneManager::loadsMade();
        return loads.empty() ? -1 : loads.back().buildIndex;
    }
};

}  // namespace kvtest
