/*
 * Shoots a fan of pellets along the shot camera and ties the weapon to the controller's shells and
 * their cap. Awake sizes the direction list once, and every Fire that has a camera rebuilds it
 * before asking whether a shot is due.
 */
#include "player/pw_doublegun.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "player/weapon_controller.h"

namespace korvane {

KV_REGISTER(PWDoublegun) { t.Field("shootRadius", &PWDoublegun::shootRadius).Field("radius", &PWDoublegun::radius); }

void PWDoublegun::HideInPocket() { HideOnBack(); }
int PWDoublegun::GetAmmoCount() { return ReadCounter(&WeaponController::shells); }
void PWDoublegun::SetAmmoCount(int newVal) { WriteCounter(&WeaponController::shells, newVal); }
void PWDoublegun::AddAmmoCount(int count) { AddThrough(&WeaponController::AddShells, count); }
int PWDoublegun::GetMaximumBullets() { return Cap(&MaxBullets::shotgunBullets); }

// In place of the base's: the flash parts are found here, not at set-up.
void PWDoublegun::Awake() {
    ProtoWeapon::Awake();
    directions.assign(shot::kPellets, engine::Vector3(0.0f));
    FindFlashParts();
}

void PWDoublegun::Fire() {
    engine::Transform* cam = ShotCamera();
    if (!cam) return;
    const float now = engine::Time::time();
    shot::BuildPellets(*cam, disaccuracy, radius, directions);
    // Drawn after the pellets are built, so this value shapes the next request's fan; the first
    // request uses the field as it was set, 30 by default.
    radius = shot::DrawRadius(shootRadius);  // also when no shot follows
    if (!ReadyToShoot(now)) return;
    shot::FirePellets(directions, *cam, maxDistance, shot::kAllButPlayer, &hitCache, pushForce,
                      damage * weaponController->overallDamage);
    // Reached only when a shot was fired, and given the same `now` that ReadyToShoot judged, so
    // both work from one moment.
    AfterShot(now, shot::kPelletPanic, true);
}

}  // namespace korvane
