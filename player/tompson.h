/*
 * Sets the inherited gun's values in the constructor and adds no behaviour of its own.
 */
#pragma once
// The drum-fed submachine gun; it caches the hit box.
#include "player/fixed_gun.h"

namespace korvane {

class Tompson : public FixedGun {
    KV_COMPONENT(Tompson, FixedGun)
public:
    Tompson() {
        ammo = Ammo::Auto;
        damage = 25;
        fireRate = 0.11f;
        magazineSize = 50;
        disaccuracy = 0.05f;
        maxDistance = 20;
        loudRadius = 35;
        panic = 5;
        push = 15;
        bulletsToPickUp = 15;
        renewAmount = 8;
        // In Recoil's field order: the kick rises for 0.2 * 0.3 = 0.06 s, and the return swings by
        // 15 * 0.3 = 4.5.
        kick = {15, 0.2f, 0.3f, 0.3f};
        cachedLookUp = true;
        partsAtCreation = true;
        onBack = true;
    }
};

}  // namespace korvane
