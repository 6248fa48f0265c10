/*
 * A weapon that counts arrows, is put away on the back and leaves an arrow where it hits. Fire
 * replaces the base's choice between the nearest and the through shot, so shootThrough plays no
 * part, but it keeps the base's camera, gate and AfterShot and with them the same magazine and
 * reload.
 */
#include "player/pw_crossbow.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "player/weapon_controller.h"
#include "player/weapon_shot.h"

namespace korvane {

namespace {
constexpr int kUnboundCap = 99;  // bounds only the pickup test and the reserve shown
const engine::Name kShootClip{"Shoot"};
}  // namespace

KV_REGISTER(PWCrossbow) { t.Field("arrow", &PWCrossbow::arrow); }

void PWCrossbow::HideInPocket() { HideOnBack(); }
int PWCrossbow::GetAmmoCount() { return ReadCounter(&WeaponController::arrows); }
void PWCrossbow::SetAmmoCount(int newVal) { WriteCounter(&WeaponController::arrows, newVal); }
void PWCrossbow::AddAmmoCount(int count) { AddThrough(&WeaponController::AddArrows, count); }
int PWCrossbow::GetMaximumBullets() { return kUnboundCap; }

void PWCrossbow::Fire() {
    engine::Transform* cam = ShotCamera();
    if (!cam) return;
    const float now = engine::Time::time();
    const engine::Vector3 direction = shot::SpreadDirection(*cam, disaccuracy);
    if (bulletsInMag >= 1 && meshAni && meshAni->HasState(kShootClip)) meshAni->CrossFade(kShootClip, 0);
    if (!ReadyToShoot(now)) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(cam->position(), direction, hit, maxDistance, shot::kBoltMask) && hit.collider) {
        engine::GameObject* struck = hit.collider->gameObject();
        if (arrow) {
            // Hung under the struck object so that the arrow moves along with it; it points the
            // way the weapon does, not along the spread direction.
            if (engine::GameObject* left = engine::Instantiate(arrow, hit.point, transform()->rotation()))
                left->transform()->SetParent(struck->transform(), true);
        }
        shot::HitBox(struck, cam, hit.point, pushForce, damage * weaponController->overallDamage);
    }
    // The last argument leaves out the muzzle flash; noise, counters and kick are as for the other
    // weapons.
    AfterShot(now, shot::kShotPanic, false);
}

}  // namespace korvane
