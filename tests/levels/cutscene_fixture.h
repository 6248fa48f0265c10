#pragma once
// The small level "Depot" with its interface, loading screen and build list,
// plus what the cutscene players need: level music on "_global", a clear
// black screen, a floor and a character motor for the player, and the objects a test
// adds as scene data. The player stands at the origin looking along +z.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/level_control.h"
#include "core/music_player.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "interface/menu_fixture.h"

namespace kvtest {

class CutsceneTest : public MenuTest {
public:
    // Scene data: a trigger box around `at`, `size` wide, for a component's trigger step.
    static nlohmann::json TriggerBox(float size = 2) {
        return {{"type", "BoxCollider"},
                {"fields", {{"isTrigger", true}, {"size", {size, 3, size}}, {"center", {0, 1.5, 0}}}}};
    }
    // An inactive camera object.
    static nlohmann::json CameraObject(const std::string& name, const std::string& id) {
        return {{"name", name}, {"active", false}, {"components", {{{"type", "Camera"}, {"id", id}}}}};
    }
    // A clip written in place, with its events: {"time", "method"} and one value at most.
    static nlohmann::json Clip(const std::string& name, float length, const nlohmann::json& events) {
        return {{"name", name}, {"length", length}, {"events", events}};
    }

    // The tutorial "Tutorial" with its four panels "<name>Slide" (AimWalk,
    // Pistol, Health, Weapon), each holding a text "Text" with a code
    // ("TUTWALK" ...; the weapon panel's text inactive), and the given slide
    // volumes, each a trigger box at its z.
    static nlohmann::json TutorialObjects(const std::vector<std::pair<std::string, float>>& volumes) {
        nlohmann::json panels = nlohmann::json::array();
        const std::vector<std::pair<std::string, std::string>> slides = {
            {"AimWalk", "TUTWALK"}, {"Pistol", "TUTPISTOL"}, {"Health", "TUTHEALTH"}, {"Weapon", "TUTWEAPON"}};
        for (const auto& [name, code] : slides) {
            nlohmann::json text = {{"name", "Text"},
                                   {"components", {{{"type", "Text"}, {"fields", {{"text", code}}}}}}};
            if (name == "Weapon") text["active"] = false;
            panels.push_back({{"name", name + "Slide"}, {"id", name}, {"active", false}, {"children", {text}}});
        }
        nlohmann::json fields = {{"aimwalkSlide", {{"ref", "AimWalk"}}},
                                 {"pistolSlide", {{"ref", "Pistol"}}},
                                 {"healthSlide", {{"ref", "Health"}}},
                                 {"weaponSelectSlide", {{"ref", "Weapon"}}}};
        nlohmann::json script = {{"type", "TutorialScript"}, {"id", "tutorial"}, {"fields", fields}};
        nlohmann::json objects = {{{"name", "Tutorial"}, {"children", panels}, {"components", {script}}}};
        nlohmann::json tutorial = {{"tutorial", {{"ref", "tutorial"}}}};
        for (const auto& [volume, z] : volumes)
            objects.push_back({{"name", volume},
                               {"position", {0, 0, z}},
                               {"components", {TriggerBox(1), {{"type", volume}, {"fields", tutorial}}}}});
        return objects;
    }

protected:
    // The game's own player template in place of the depot's stand-in, so that
    // the keyboard walks it.
    static void UseGamePlayer(nlohmann::json& level) {
        for (auto& object : level["objects"])
            if (object["name"] == "Player") object = {{"template", "Prefabs/Player"}};
    }
    // The depot with music and a black screen, and `extra` objects added at the end.
    static nlohmann::json CutsceneLevel(const nlohmann::json& extra = nlohmann::json::array()) {
        nlohmann::json level = Level();
        for (auto& object : level["objects"]) {
            // The depot's player walks with the game's own motor.
            if (object["name"] == "Player") {
                auto& components = object["components"];
                components.insert(components.begin() + 1, nlohmann::json::object({{"type", "CharacterMotor"}}));
            }
            if (object["name"] != "_global") continue;
            nlohmann::json source = {{"type", "AudioSource"},
                                     {"fields", {{"clip", {{"name", "DepotTheme"}, {"length", 240}}}, {"loop", true}}}};
            object["children"].push_back({{"name", "Music"}, {"components", {source, {{"type", "MusicPlayer"}}}}});
            for (auto& child : object["children"]) {
                if (child["name"] != "GuiCanvas") continue;
                for (auto& widget : child["children"])
                    if (widget["name"] == "Blackout") {
                        widget["active"] = true;
                        widget["components"] = {{{"type", "Image"}, {"fields", {{"color", {0, 0, 0, 0}}}}}};
                    }
            }
        }
        level["objects"].push_back(
            {{"name", "Floor"},
             {"layer", 9},
             {"position", {0, -0.5, 0}},
             {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {200, 1, 200}}}}}}}});
        for (const auto& object : extra) level["objects"].push_back(object);
        return level;
    }
    // Loads it and starts the music, as the level's parameters would with a clip.
    korvane::InGameGUI* LoadCutsceneLevel(const nlohmann::json& extra = nlohmann::json::array(),
                                          bool gamePlayer = false) {
        nlohmann::json level = CutsceneLevel(extra);
        if (gamePlayer) UseGamePlayer(level);
        korvane::InGameGUI* gui = Load(level);
        if (auto* music = korvane::MusicPlayer::aud.TryGet()) music->Play();
        return gui;
    }

    static korvane::LevelControl* Control() {
        return engine::GameObject::Find("_global")->GetComponent<korvane::LevelControl>();
    }
    static engine::GameObject* Object(const std::string& name) { return engine::GameObject::Find(name); }
    static float BlackAlpha() {
        return engine::GameObject::Find("/_global/GuiCanvas/Blackout")->GetComponent<engine::Image>()->color().a;
    }
    static float MusicVolume() { return korvane::MusicPlayer::aud->volume; }
    static bool SkipShown() { return Gui()->skipButton && Gui()->skipButton->gameObject()->activeSelf(); }
    static bool HudShown() { return korvane::LevelControl::guiHolder->gameObject()->activeSelf(); }
    static bool PlayerCameraOn() { return korvane::LevelControl::playerCamera->gameObject()->activeSelf(); }
    static engine::Transform* PlayerBody() { return korvane::LevelControl::player->transform(); }
};

}  // namespace kvtest
