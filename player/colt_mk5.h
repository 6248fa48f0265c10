#pragma once
// The revolver-weight pistol; it always plays the pistol-shot sound.
#include "player/fixed_gun.h"

namespace korvane {

class ColtMK5 : public FixedGun {
    KV_COMPONENT(ColtMK5, FixedGun)
public:
    ColtMK5() {
        damage = 70;
        fireRate = 0.33f;
        magazineSize = 6;
        disaccuracy = 0.01f;
        maxDistance = 70;
        loudRadius = 30;
        panic = 2;
        push = 30;
        bulletsToPickUp = 15;
        renewAmount = 5;
        kick = {10, 0.5f, 0.9f, 0.3f};
    }
    void Awake() override;
};

}  // namespace korvane
