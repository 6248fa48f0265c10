#pragma once
// The pump shotgun: seven pellets with a cached hit box, and the reload that
// ends earlier for every shell still loaded.
#include "player/fixed_gun.h"

namespace korvane {

class Spas12 : public FixedGun {
    KV_COMPONENT(Spas12, FixedGun)
public:
    Spas12() {
        ammo = Ammo::Shells;
        damage = 20;
        fireRate = 0.7f;
        magazineSize = 8;
        disaccuracy = 0.5f;
        maxDistance = 20;
        loudRadius = 30;
        panic = 15;
        push = 20;
        bulletsToPickUp = 5;
        renewAmount = 5;
        kick = {20, 0.7f, 0.8f, 0.3f};
        pellets = true;
        cachedLookUp = true;
        shortReload = true;
        partsAtCreation = true;
        onBack = true;
        holsterDepth = -0.07f;
        shootRadius = 30;
    }
};

}  // namespace korvane
