#pragma once
// A level's interface built from its template, with a player camera at the
// origin looking along +z, started and given a frame; widgets are read by
// the paths the scene gives them.
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "interface/in_game_gui.h"
#include "support/game_fixture.h"
#include "support/interface_fixture.h"

namespace kvtest {

class GuiTest : public GameTest {
protected:
    static constexpr const char* kHud = "/_global/GuiCanvas/GuiHolder/";

    korvane::InGameGUI* Build() {
        Create("PlayerCamera");
        global = BuildInterface();
        gui = global ? global->GetComponent<korvane::InGameGUI>() : nullptr;
        return gui;
    }
    void BuildAndStart() {
        ASSERT_NE(Build(), nullptr) << log.Dump();
        Frames(1);
    }
    template <class T>
    T* At(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    engine::Text* HudText(const std::string& path) { return At<engine::Text>(kHud + path); }
    engine::Image* HudImage(const std::string& path) { return At<engine::Image>(kHud + path); }
    float Alpha(engine::Graphic* g) { return g ? g->color().a : -1.0f; }
    // A child object with a component, for the panels that other templates hold.
    template <class T>
    T* AddWidget(engine::Transform* parent, const std::string& name) {
        return Create(name, parent)->AddComponent<T>();
    }

    engine::GameObject* global = nullptr;
    korvane::InGameGUI* gui = nullptr;
};

}  // namespace kvtest
