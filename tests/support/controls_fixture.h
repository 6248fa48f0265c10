#pragma once
// A small level for the input controller: a floor, "_global" with the
// interface and the controller, the HUD canvas holding the on-screen controls
// template, and the player template whose weapon controller records what the
// controls ask of it. The screen is 1280 x 800, the layouts' own size.
#include <functional>
#include <string>

#include "core/level_control.h"
#include "engine/input/input.h"
#include "engine/math/rect.h"
#include "engine/ui/rect_transform.h"
#include "interface/in_game_gui.h"
#include "interface/orvik_gamepad.h"
#include "support/player_fixture.h"

namespace kvtest {

class ControlsWeapons : public RecordingWeapons {
    KV_COMPONENT(ControlsWeapons, RecordingWeapons)
public:
    int aimedWeapon = 0, aimedGrenade = 0, healed = 0;
    void AimWeapon() override { ++aimedWeapon; }
    void AimGrenade() override { ++aimedGrenade; }
    void UseHealthPack() override { ++healed; }
};

class ControlsGui : public korvane::InGameGUI {
    KV_COMPONENT(ControlsGui, korvane::InGameGUI)
public:
    int menusOpened = 0, viewsTurned = 0;
    void OpenMenu() override { ++menusOpened; }
    void TurnFPSMode() override { ++viewsTurned; }
};

class ControlsTest : public PlayerTest {
protected:
    void SetUp() override;
    // A fresh engine, store and screen, for one row of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    // Builds the level; `beforeCreation` runs on the controller before its
    // creation step, where the scene data would be read.
    void BuildControls(const std::function<void(korvane::OrvikGamepad&)>& beforeCreation = {});
    // The centre of a widget of the on-screen controls ("AimArea/GrenadeButton").
    engine::Vector2 CentreOf(const std::string& path) const;
    engine::RectTransform* Widget(const std::string& path) const;

    // One frame with the finger changed as written, the way an input script does.
    void Begin(int finger, const engine::Vector2& at) {
        engine::InputDriver::BeginTouch(finger, at);
        Frames(1);
    }
    void Move(int finger, const engine::Vector2& to) {
        engine::InputDriver::MoveTouch(finger, to);
        Frames(1);
    }
    void End(int finger) {
        engine::InputDriver::EndTouch(finger);
        Frames(1);
    }

    engine::GameObject* global = nullptr;
    engine::GameObject* controls = nullptr;
    ControlsGui* controlsGui = nullptr;
    korvane::OrvikGamepad* pad = nullptr;
    ControlsWeapons* armoury = nullptr;
};

}  // namespace kvtest
