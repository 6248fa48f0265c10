#pragma once
// The player's weapon inventory and stock. Only what the level controller
// hands out and caps is here so far; slots, firing and pickups come with the
// weapon code.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace korvane {

// Caps of the three clamped counters.
struct MaxBullets {
    float autoBullets = 50;
    float pistolBullets = 40;
    float shotgunBullets = 20;
};

class WeaponController : public engine::Component {
    KV_COMPONENT(WeaponController, engine::Component)
public:
    int shells = 0;
    int mm42 = 0;
    int bullets = 0;
    int arrows = 0;
    int subGrenades = 0;
    int grenades = 0;
    int maxGrenades = 2;
    bool gotHealthPack = false;
    MaxBullets maximumBullets;
    // Slot 0 the knife, 1 the default pistol, 2 and 3 found or bought weapons.
    std::vector<engine::Ref<engine::Transform>> weapons;
    int totalSlots = 4;
    int emptySlots = 0;
    int currentWeapon = 0;

    // The slots exist from this call on.
    virtual void ForceStart();
    // Into the first empty slot from slot 1 on, selected. Hand bone and
    // weapon messages are not built yet.
    virtual void LoadWeapon(engine::Transform* wep);
    // Holstering and set-up messages are not built yet.
    virtual void SelectWeapon(int slot);
    // The pickup feedback is not built yet.
    virtual void AddHealthPack() { gotHealthPack = true; }
};

}  // namespace korvane
