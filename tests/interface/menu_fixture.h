/*
 * Builds a playable level with a menu for the tests that derive from this fixture, and gives them
 * readers for what it shows. SetUp fills the test's resource folder, Level edits the scene JSON in
 * memory, and Load writes that JSON out, loads it and hands back the live interface. Files a level
 * reads at its start, such as those of WriteLevelTexts, have to be written between SetUp and Load.
 * The static readers go through LevelControl::gameGui or a search of the scene, so they need a
 * loaded level.
 */
#pragma once
// The small level "Depot" with the game's menu canvas and loading screen,
// played on a copy of Resources/ that each test may add level texts and diary
// pages to. Every scene of its build list is this level; 3 is its own place.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/level_control.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "interface/in_game_gui.h"
#include "interface/mms_item.h"
#include "interface/sms_item.h"
#include "interface/splash_screen.h"
#include "support/game_fixture.h"

namespace kvtest {

class MenuTest : public GameTest {
protected:
    static constexpr int kBuildIndex = 3;
    // SetUp writes pictures 0 to 9 and Level lists the same ten names, so both loops must keep
    // using this one count.
    static constexpr int kSplashes = 10;

    void SetUp() override {
        GameTest::SetUp();
        const auto source = std::filesystem::path(KV_SOURCE_DIR) / "Resources";
        // Comes before the first WriteResource, since the copies and the pictures below are meant
        // for the test's own folder and not the source tree.
        UseOwnResources();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
            // The iterator also yields directories, which have no bytes to copy; the relative path
            // passed to WriteResource keeps the subfolders.
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            WriteResource(std::filesystem::relative(entry.path(), source).string(), text.str());
        }
        // One existing picture serves under many names: the tests compare sprite names and not
        // pixels, so the contents may be equal.
        const std::string png = ReadSource("Textures/Gui/PauseMenu/NoteBackground.png");
        for (int i = 0; i < kSplashes; ++i) WriteResource(fmt::format("Textures/Splash/{}.png", i), png);
        for (const char* icon : {"Notes", "Sms", "Photo"})
            WriteResource(fmt::format("Textures/Test/{}.png", icon), png);
    }

    // Reads from the source tree, not from the test's copy. A file that cannot be opened gives an
    // empty string and no error.
    static std::string ReadSource(const std::string& file) {
        std::ifstream in(std::filesystem::path(KV_SOURCE_DIR) / "Resources" / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The level's own texts, "Languages/DepotEnglish": code, value, code, value...
    void WriteLevelTexts(const std::vector<std::string>& pairs) {
        std::string text;
        // Each string ends in its own newline, so {"CALL", "Call Mira"} becomes two lines. An odd
        // number of strings would leave the last code without a value.
        for (const auto& line : pairs) text += line + "\n";
        WriteResource("Languages/DepotEnglish.txt", text);
    }

    // Returns a fresh copy at each call, so a test can change the JSON and pass it to Load without
    // touching other tests.
    static nlohmann::json Level() {
        std::ifstream in(DataDir() / "scenes/depot.scene.json");
        nlohmann::json level = nlohmann::json::parse(in);
        std::vector<std::string> splashes;
        for (int i = 0; i < kSplashes; ++i) splashes.push_back(fmt::format("Textures/Splash/{}", i));
        for (auto& object : level["objects"]) {
            // The interface parts belong under this one root object; the other objects stay as the
            // scene file has them.
            if (object["name"] != "_global") continue;
            object["components"].push_back({{"type", "AudioSource"}});
            // The assignment replaces the whole "fields" object of the component, so fields set in
            // the scene file are dropped here.
            for (auto& c : object["components"])
                if (c["type"] == "InGameGUI")
                    c["fields"] = {{"menuNotesTexture", "Textures/Test/Notes"},
                                   {"menuSmsTexture", "Textures/Test/Sms"},
                                   {"notificationSound", "Sounds/Gui/SmsNotification"}};
            for (auto& child : object["children"]) {
                if (child["name"] != "GuiCanvas") continue;
                // json::array states that this is a list of one component; a one-element brace
                // list may otherwise be read as the element itself.
                nlohmann::json image = nlohmann::json::array({{{"type", "Image"}}});
                nlohmann::json button = {{"name", "MenuButton"}, {"components", image}};
                nlohmann::json controls = {{"name", "Controls"}, {"children", nlohmann::json::array({button})}};
                // The controls go under the canvas's first child, so the order of children in the
                // scene file matters here.
                child["children"][0]["children"].push_back(controls);
                child["children"].push_back({{"name", "Blackout"}, {"active", false}, {"components", image}});
            }
            // Appended after the loop over the children has ended, because growing the array
            // inside it could invalidate the iterators.
            object["children"].push_back({{"template", "Prefabs/Interface/MenuCanvas"}});
        }
        nlohmann::json splashFields = {{"levelSplashes", splashes}};
        nlohmann::json splash = {{"type", "SplashScreen"}, {"fields", splashFields}};
        // The splash component is put on the template's instance together with its list of
        // pictures, which is how Splash can find it on "LoadScreenCanvas".
        level["objects"].push_back(
            {{"template", "Prefabs/Interface/LoadScreenCanvas"}, {"components", nlohmann::json::array({splash})}});
        return level;
    }

    // Loads the level as a scene load does, then plays its first frame.
    korvane::InGameGUI* Load(const nlohmann::json& level = Level()) {
        const auto folder = MakeTempDir("menu-level");
        const std::vector<std::string> scenes = {"MainMenu", "Chapter1", "Chapter2", "Depot", "Chapter4", "Chapter5"};
        // The temporary stream closes at the end of the statement, so each file is complete on
        // disk before SetBuildList and the load that follows.
        for (const auto& name : scenes) std::ofstream(folder / (name + ".scene.json")) << level.dump();
        engine::SceneManager::SetBuildList(scenes, folder);
        // EXPECT and not ASSERT, as a fatal assertion cannot be used in a function that returns a
        // value. After a failed load the log is printed and the code still goes on to Gui.
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow(kBuildIndex)) << log.Dump();
        Frames(1);
        return Gui();
    }

    static korvane::InGameGUI* Gui() { return korvane::LevelControl::gameGui.get(); }
    // The result of Find is used unchecked, so call this only while the loading canvas can be
    // found.
    static korvane::SplashScreen* Splash() {
        return engine::GameObject::Find("LoadScreenCanvas")->GetComponent<korvane::SplashScreen>();
    }
    // Past the loading screen's 2 s fade at the level start.
    void PastLevelStart() { Seconds(2.1f); }

    // The phone list from the top: "sms <code>: <text>" or "mms <code>: <text>",
    // entries destroyed this frame left out.
    static std::vector<std::string> PhoneList() {
        std::vector<std::string> out;
        for (engine::Transform* entry : Gui()->messagesScroll->children()) {
            // A destroyed entry remains among the children until the frame ends, so without this
            // test a removal would show up one frame late.
            if (entry->gameObject()->destroying()) continue;
            // An entry with neither component adds nothing to the result, so the list may be
            // shorter than the child count.
            if (auto* sms = entry->GetComponent<korvane::SmsItem>())
                out.push_back(fmt::format("sms {}: {}", sms->objectiveCode, sms->objectiveText->text()));
            else if (auto* mms = entry->GetComponent<korvane::MmsItem>())
                out.push_back(fmt::format("mms {}: {}", mms->objectiveCode, mms->objectiveText->text()));
        }
        return out;
    }

    // A missing image and an image without a sprite both read as "none", so tests can compare
    // names without checking for null.
    static std::string SpriteName(const engine::Image* image) {
        return image && image->sprite() ? image->sprite()->name() : "none";
    }
    // An object that is active itself but sits under an inactive parent counts as hidden, and so
    // does an empty reference.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
};

}  // namespace kvtest
