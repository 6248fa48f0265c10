/*
 * Ties the base weapon's ammunition calls to the controller's `bullets` and their `autoBullets`
 * cap, so the reserve belongs to the player and not to this weapon.
 */
#include "player/pw_smg.h"

#include "player/weapon_controller.h"

namespace korvane {

KV_REGISTER(PWSmg) {}

void PWSmg::HideInPocket() { HideOnBack(); }
int PWSmg::GetAmmoCount() { return ReadCounter(&WeaponController::bullets); }
void PWSmg::SetAmmoCount(int newVal) { WriteCounter(&WeaponController::bullets, newVal); }
void PWSmg::AddAmmoCount(int count) { AddThrough(&WeaponController::AddBullets, count); }
int PWSmg::GetMaximumBullets() { return Cap(&MaxBullets::autoBullets); }

}  // namespace korvane
