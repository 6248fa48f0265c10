#pragma once
// The input controller. Only what the level controller and the player's state
// machine call is here so far; none of it is built yet.
#include "engine/scene/component.h"

namespace korvane {

class OrvikGamepad : public engine::Component {
    KV_COMPONENT(OrvikGamepad, engine::Component)
public:
    // Re-reads the aiming data after the player is turned.
    virtual void SetAimingData() {}
    static void StopJoystick() {}
    virtual void TryToDisaim() {}
    // Look sensitivity out of aiming and while aiming; the pause menu shows them.
    float viewSensivity = 2;
    float aimSensivity = 1;
    // Recomputes the on-screen touch zones; not built yet.
    virtual void LoadButtonRects() {}
};

}  // namespace korvane
