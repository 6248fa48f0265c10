#pragma once
// The submachine gun; its kick reads `force`, and it caches the hit box.
#include "player/fixed_gun.h"

namespace korvane {

class Mp5 : public FixedGun {
    KV_COMPONENT(Mp5, FixedGun)
public:
    Mp5() {
        ammo = Ammo::Auto;
        damage = 20;
        fireRate = 0.07f;
        magazineSize = 30;
        disaccuracy = 0.03f;
        maxDistance = 40;
        loudRadius = 20;
        panic = 2;
        push = 10;
        bulletsToPickUp = 8;
        renewAmount = 8;
        kick = {3, 0.3f, 1, 0.2f};
        kickFromForce = true;
        cachedLookUp = true;
        partsAtCreation = true;
        onBack = true;
    }
};

}  // namespace korvane
