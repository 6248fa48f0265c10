#pragma once
// The machine pistol, on pistol rounds; no marker and no ammunition icon.
#include "player/fixed_gun.h"

namespace korvane {

class MicroUZI : public FixedGun {
    KV_COMPONENT(MicroUZI, FixedGun)
public:
    MicroUZI() {
        damage = 20;
        fireRate = 0.05f;
        magazineSize = 20;
        disaccuracy = 0.07f;
        maxDistance = 20;
        loudRadius = 2;
        panic = 2;
        push = 10;
        bulletsToPickUp = 8;
        renewAmount = 8;
        kick = {4, 0.3f, 1, 0.2f};
        markers = false;
    }
};

}  // namespace korvane
