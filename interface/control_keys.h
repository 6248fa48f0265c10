#pragma once
// The controls of the input controller, scene data of "_global".
#include <string>

#include "interface/control_mapping.h"

namespace korvane {

struct ControlKeys {
    ControlMapping menuKey;
    ControlMapping resetView;
    ControlMapping changeWeaponNext;
    ControlMapping changeWeaponPrev;
    ControlMapping reloadWeaponButton;  // also the weapon button: swipe to switch, tap to reload
    ControlMapping aimButton;
    ControlMapping grenadeButton;
    ControlMapping aimArea;  // the look pad
    ControlMapping walkArea;  // the movement stick
    ControlMapping shootButton;
    ControlMapping useButton;
    ControlMapping useButtonArea;
    ControlMapping healButton;
    ControlMapping viewKey;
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
