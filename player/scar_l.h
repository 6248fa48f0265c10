#pragma once
// The assault rifle; no marker and no ammunition icon.
#include "player/fixed_gun.h"

namespace korvane {

class ScarL : public FixedGun {
    KV_COMPONENT(ScarL, FixedGun)
public:
    ScarL() {
        ammo = Ammo::Auto;
        damage = 40;
        fireRate = 0.07f;
        magazineSize = 30;
        disaccuracy = 0.01f;
        maxDistance = 20;
        loudRadius = 2;
        panic = 2;
        push = 10;
        bulletsToPickUp = 8;
        renewAmount = 8;
        kick = {4, 0.3f, 1, 0.2f};
        markers = false;
        onBack = true;
    }
};

}  // namespace korvane
