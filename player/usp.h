/*
 * Sets the inherited gun's values in the constructor; whatever it leaves out, such as the
 * ammunition kind, stays as FixedGun has it.
 */
#pragma once
// The plain single-ray pistol.
#include "player/fixed_gun.h"

namespace korvane {

class USP : public FixedGun {
    KV_COMPONENT(USP, FixedGun)
public:
    USP() {
        damage = 35;
        fireRate = 0.33f;
        magazineSize = 12;
        disaccuracy = 0.01f;
        maxDistance = 70;
        loudRadius = 2;
        panic = 2;
        push = 10;
        bulletsToPickUp = 8;
        renewAmount = 8;
        // The same values as Recoil's defaults: 0.3 * 0.2 = 0.06 s upwards, then a return of the
        // full 6.
        kick = {6, 0.3f, 1, 0.2f};
    }
};

}  // namespace korvane
