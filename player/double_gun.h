#pragma once
// The double-barrel gun: seven pellets, the next radius drawn before the pattern,
// a fresh hit-box look-up for each pellet, the plain reload.
#include "player/fixed_gun.h"

namespace korvane {

class DoubleGun : public FixedGun {
    KV_COMPONENT(DoubleGun, FixedGun)
public:
    DoubleGun() {
        ammo = Ammo::Shells;
        damage = 50;
        fireRate = 0.5f;
        magazineSize = 2;
        disaccuracy = 0.5f;
        maxDistance = 20;
        loudRadius = 40;
        panic = 30;
        push = 30;
        bulletsToPickUp = 10;
        renewAmount = 10;
        kick = {30, 1, 0.9f, 0.3f};
        pellets = true;
        radiusFirst = true;
        partsAtCreation = true;
        onBack = true;
        holsterDepth = -0.07f;
        shootRadius = 14;
    }
};

}  // namespace korvane
