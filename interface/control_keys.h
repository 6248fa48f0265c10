#pragma once
// The controls of the input controller, scene data of "_global". The
// keyboard keys below are the game's layout wherever a scene sets none.
#include <string>

#include "interface/control_mapping.h"

namespace korvane {

struct ControlKeys {
    ControlMapping menuKey;
    ControlMapping resetView;
    ControlMapping changeWeaponNext = KeyboardControl(engine::KeyCode::Q);
    ControlMapping changeWeaponPrev;
    ControlMapping reloadWeaponButton =
        KeyboardControl(engine::KeyCode::R);  // also the weapon button: swipe to switch, tap to reload
    ControlMapping aimButton;
    ControlMapping grenadeButton = KeyboardControl(engine::KeyCode::G);  // held to aim, let go to throw
    ControlMapping aimArea;                                              // the look pad
    ControlMapping walkArea;                                             // the movement stick
    ControlMapping shootButton;
    ControlMapping useButton = KeyboardControl(engine::KeyCode::E);
    ControlMapping useButtonArea;
    ControlMapping healButton = KeyboardControl(engine::KeyCode::H);
    ControlMapping viewKey = KeyboardControl(engine::KeyCode::V);
    std::string aimHorizontal;
    std::string aimVertical;
};

KV_RECORD(ControlKeys) {
    r.Field("menuKey", &ControlKeys::menuKey)
        .Field("resetView", &ControlKeys::resetView)
        .Field("changeWeaponNext", &ControlKeys::changeWeaponNext)
        .Field("changeWeaponPrev", &ControlKeys::changeWeaponPrev)
        .Field("reloadWeaponButton", &ControlKeys::reloadWeaponButton)
        .Field("aimButton", &ControlKeys::aimButton)
        .Field("grenadeButton", &ControlKeys::grenadeButton)
        .Field("aimArea", &ControlKeys::aimArea)
        .Field("walkArea", &ControlKeys::walkArea)
        .Field("shootButton", &ControlKeys::shootButton)
        .Field("useButton", &ControlKeys::useButton)
        .Field("useButtonArea", &ControlKeys::useButtonArea)
        .Field("healButton", &ControlKeys::healButton)
        .Field("viewKey", &ControlKeys::viewKey)
        .Field("aimHorizontal", &ControlKeys::aimHorizontal)
        .Field("aimVertical", &ControlKeys::aimVertical);
}

}  // namespace korvane
