/*
 * Answers each ammunition query with a constant and ignores writes, so no shot or reload can lower
 * the reserve.
 */
#include "player/px4_storm.h"

#include "player/weapon_controller.h"

namespace korvane {

namespace {
constexpr int kEndless = 16777215;
constexpr int kShownCap = 99;
}  // namespace

KV_REGISTER(PX4Storm) {}

void PX4Storm::HideInPocket() {
    // With no controller the holder chosen earlier stays in force.
    if (weaponController) weaponHolder = weaponController->defaultPistolHolder;
}

int PX4Storm::GetAmmoCount() { return kEndless; }
void PX4Storm::SetAmmoCount(int /*newVal*/) {}
int PX4Storm::GetMaximumBullets() { return kShownCap; }

}  // namespace korvane
