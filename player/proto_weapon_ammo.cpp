/*
 * Keeps the magazine and the reserve in step with the controller's counter, times the reload and
 * hands out the ammunition of a lying weapon. A reload starts in Reload, is polled through
 * CheckReloading and ends in LoadBullets, which splits the counter anew.
 */
#include "player/proto_weapon.h"

#include <algorithm>

#include "engine/base/time.h"
#include "interface/in_game_gui.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"
#include "player/weapon_shot.h"

namespace korvane {

void ProtoWeapon::LoadBullets() {
    bulletsToAdd = shot::MagazineFill(magazineSize, GetAmmoCount());
    bulletsInMag = bulletsToAdd;
    // The counter includes the bullets still in the magazine, so a reload loses none: with 5 left,
    // a counter of 20 and a fill of 12, the reserve becomes 8.
    totalBulletsOfType = GetAmmoCount() - bulletsToAdd;
    UpdateBulletGui();
}

void ProtoWeapon::UpdateTotalBullets() {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    totalBulletsOfType = std::clamp(GetAmmoCount() - bulletsInMag, 0, std::max(GetMaximumBullets(), 0));
    UpdateBulletGui();
}

void ProtoWeapon::UpdateBulletGui() {
    InGameGUI* gui = Gui();
    if (!gui) return;
    if (infinite) gui->SetWeaponBulletTextInfinite(bulletsInMag);
    else gui->SetWeaponBulletText(bulletsInMag, totalBulletsOfType);
}

void ProtoWeapon::CheckBullets() {
    if (totalBulletsOfType > 0 && bulletsInMag < magazineSize)
        if (PlayerStateMachine* psm = State()) psm->ReloadState();
}

void ProtoWeapon::StartReloadTimer() {
    if (weaponController && weaponController->sound && weaponReloadSound)
        weaponController->sound->PlayOneShot(weaponReloadSound, shot::kReloadVolume);
    reloading = true;
    lastRealodTime = engine::Time::time();
}

void ProtoWeapon::EndReloadAfter(float seconds) {
    if (engine::Time::time() - lastRealodTime <= seconds) return;
    if (PlayerStateMachine* psm = State()) psm->EndReloading();
    reloading = false;
    LoadBullets();
}

void ProtoWeapon::Reload() {
    // A second call would restart the clock and put off the end of the reload.
    if (reloading) return;
    StartReloadTimer();
    shot::RewindReloadClip(meshAni.get());
}

// Without a clip the length is 0, so the reload ends as soon as game time has moved on.
void ProtoWeapon::CheckReloading() { EndReloadAfter(ReloadClipLength()); }

void ProtoWeapon::Renew() {
    if (ammoIcon) ammoIcon->gameObject()->SetActive(true);
    bulletsToPickUp = 8;
}

void ProtoWeapon::PickAmmo(engine::GameObject* picker) {
    if (bulletsToPickUp < 1 || !picker) return;
    // Set before the counts below, which read through it. A picker already at the cap leaves the
    // ammunition lying.
    weaponController = picker->GetComponent<WeaponController>();
    if (!weaponController) return;
    if (GetAmmoCount() >= GetMaximumBullets()) return;
    AddAmmoCount(bulletsToPickUp);
    bulletsToPickUp = 0;
    if (ammoIcon) ammoIcon->gameObject()->SetActive(false);
    if (weaponSpot) weaponSpot->gameObject()->SetActive(true);
}

void ProtoWeapon::PrepareToLoad(engine::GameObject* /*controller*/) {
    bulletsToPickUp = 0;
    if (ammoIcon) ammoIcon->gameObject()->SetActive(false);
    if (weaponSpot) weaponSpot->gameObject()->SetActive(false);
}

}  // namespace korvane
