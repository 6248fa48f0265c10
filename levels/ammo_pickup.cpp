/*
 * PickAmmo turns one pickup into one Add call on the picker's weapon controller, chosen by
 * ammoType, and then switches the pickup object off. Every early return skips that last step, so
 * the pickup stays available for another try.
 */
#include "levels/ammo_pickup.h"

#include "engine/base/log.h"
#include "player/weapon_controller.h"

namespace korvane {

KV_REGISTER(AmmoPickup) {
    t.Field("ammoType", &AmmoPickup::ammoType)
        .Field("ammoCount", &AmmoPickup::ammoCount)
        .Method(kPickAmmo, &AmmoPickup::PickAmmo);
}

void AmmoPickup::PickAmmo(engine::GameObject* picker) {
    WeaponController* weapons = picker ? picker->GetComponent<WeaponController>() : nullptr;
    KV_FAIL_IF(weapons == nullptr, , "pickup {}: the picker has no WeaponController", name());
    const MaxBullets& caps = weapons->maximumBullets;
    switch (ammoType) {
        case ammoTypes::pistol:
            // The count before adding decides: with a cap of 60, a player holding 59 uses up the
            // whole pickup, while one holding 60 leaves it.
            if (weapons->mm42 >= caps.pistolBullets) return;
            weapons->AddMm42(ammoCount);
            break;
        case ammoTypes::shotgun:
            if (weapons->shells >= caps.shotgunBullets) return;
            weapons->AddShells(ammoCount);
            break;
        case ammoTypes::rifle:
            if (weapons->bullets >= caps.autoBullets) return;
            weapons->AddBullets(ammoCount);
            break;
        case ammoTypes::crossbow: weapons->AddArrows(ammoCount); break;
        case ammoTypes::subGrenade: weapons->AddSubGrenades(ammoCount); break;
        case ammoTypes::ammoPack: weapons->AddAmmoPack(ammoCount); break;
        // An unknown kind gives nothing and leaves the pickup in place.
        default: return;
    }
    gameObject()->SetActive(false);
}

}  // namespace korvane
