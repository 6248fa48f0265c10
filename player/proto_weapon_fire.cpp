/*
 * Turns a trigger call into hits and their after-effects. Both kinds of shot take the camera,
 * spread the direction, pass the ReadyToShoot gate, cast a ray and finish in AfterShot; they
 * differ in how many colliders they serve and in when they ask for a reload. ShotCamera has to
 * come first, because the later steps use weaponController without a test of their own.
 */
#include "player/proto_weapon.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/physics.h"
#include "player/animation_controller.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"
#include "player/weapon_shot.h"

namespace korvane {

void ProtoWeapon::Fire() {
    if (shootThrough) FireThrough();
    else FireNearest();
}

engine::Transform* ProtoWeapon::ShotCamera() {
    engine::Transform* cam = playerCam.get();
    KV_WARN_ONCE_IF(!cam || !weaponController, "{} fired before it was set up", name());
    return weaponController ? cam : nullptr;
}

bool ProtoWeapon::ReadyToShoot(float now) {
    // Tested before the rate, so an empty weapon asks for a reload even between two shots.
    if (bulletsInMag < 1) {
        if (PlayerStateMachine* psm = State()) psm->TryToReload();
        return false;
    }
    // With a fireRate of 0.33, a call 0.30 s after the last shot is refused and one after 0.34 s
    // goes ahead.
    return now - lastShotTime > fireRate;
}

void ProtoWeapon::FireNearest() {
    engine::Transform* cam = ShotCamera();
    if (!cam) return;
    const float now = engine::Time::time();
    const engine::Vector3 direction = shot::SpreadDirection(*cam, disaccuracy);
    if (!ReadyToShoot(now)) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(cam->position(), direction, hit, maxDistance, shot::kNearestMask) && hit.collider)
        shot::HitBox(hit.collider->gameObject(), cam, hit.point, pushForce, damage * weaponController->overallDamage);
    AfterShot(now, shot::kShotPanic, true);
}

void ProtoWeapon::FireThrough() {
    engine::Transform* cam = ShotCamera();
    if (!cam) return;
    const float now = engine::Time::time();
    const engine::Vector3 direction = shot::SpreadDirection(*cam, disaccuracy);
    if (!ReadyToShoot(now)) return;
    const float dealt = damage * weaponController->overallDamage;
    // Each collider on the ray takes the full damage, with no loss from one to the next: 35 with
    // an overallDamage of 2 deals 70 every time.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(cam->position(), direction, maxDistance, shot::kNearestMask))
        if (hit.collider) shot::HitBox(hit.collider->gameObject(), cam, hit.point, pushForce, dealt);
    AfterShot(now, shot::kShotPanic, true);
    // Asks as soon as the last bullet is gone; FireNearest leaves that to the next trigger call.
    if (bulletsInMag == 0)
        if (PlayerStateMachine* psm = State()) psm->TryToReload();
}

void ProtoWeapon::AfterShot(float now, float panic, bool withFlash) {
    WeaponController& wc = *weaponController;
    wc.LoudSphere(static_cast<float>(loudRadius), panic);
    lastShotTime = now;
    if (wc.sound && weaponSound) wc.sound->PlayOneShot(weaponSound, 1.0f);
    bulletsInMag -= 1;
    // The magazine and the counter fall together, so the reserve stays as it was: 12 of 30 becomes
    // 11 of 29, with 18 in reserve both times.
    SetAmmoCount(GetAmmoCount() - 1);
    UpdateBulletGui();
    if (AnimationController* body = Body()) body->AnimateFire();
    if (withFlash) TurnLightOn();
    Recoil();
}

void ProtoWeapon::TurnLightOn() { shot::FlashOn(*this, flash.get(), muzzle.get(), muzzleRenderer.get()); }

void ProtoWeapon::TurnLightOff() { shot::FlashOff(flash.get(), muzzleRenderer.get()); }

void ProtoWeapon::Recoil() {
    MotorMotionInput* rig = weaponController ? weaponController->motionInput.get() : nullptr;
    if (rig) rig->ShakeCamera(recoil.force, recoil.time, recoil.returnNormalized, recoil.shakePart);
}

}  // namespace korvane
