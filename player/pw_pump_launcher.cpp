/*
 * Launches a copy of the projectile template on each shot and ties the weapon to the controller's
 * `subGrenades` counter. Fire passes the camera and timing checks first, then creates the copy,
 * pushes it and ends with AfterShot.
 */
#include "player/pw_pump_launcher.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "player/weapon_controller.h"
#include "player/weapon_shot.h"

namespace korvane {

namespace {
constexpr int kUnboundCap = 99;  // bounds only the pickup test and the reserve shown
constexpr float kLaunchImpulse = 4;
}  // namespace

KV_REGISTER(PWPumpLauncher) { t.Field("grenade", &PWPumpLauncher::grenade).Field("starter", &PWPumpLauncher::starter); }

void PWPumpLauncher::HideInPocket() { HideOnBack(); }
int PWPumpLauncher::GetAmmoCount() { return ReadCounter(&WeaponController::subGrenades); }
void PWPumpLauncher::SetAmmoCount(int newVal) { WriteCounter(&WeaponController::subGrenades, newVal); }
void PWPumpLauncher::AddAmmoCount(int count) { AddThrough(&WeaponController::AddSubGrenades, count); }
int PWPumpLauncher::GetMaximumBullets() { return kUnboundCap; }

void PWPumpLauncher::Fire() {
    engine::Transform* cam = ShotCamera();
    if (!cam) return;
    const float now = engine::Time::time();
    if (!ReadyToShoot(now)) return;
    // Tested only once a shot is due, so requests turned down by ReadyToShoot do not log it.
    KV_FAIL_IF(!grenade || !starter, , "{} has no projectile template or start point: no shot", name());
    // The copy appears at the start point but is pushed along the camera's forward axis, so it
    // flies where the player looks and not where the launcher points.
    engine::GameObject* projectile = engine::Instantiate(grenade, starter->position(), starter->rotation());
    if (!projectile) return;
    if (auto* body = projectile->GetComponent<engine::Rigidbody>()) {
        // An impulse changes the speed at once and is divided by the mass: 4 gives a body of mass
        // 2 a speed of 2.
        body->AddForce(cam->forward() * kLaunchImpulse, engine::ForceMode::Impulse);
    } else {
        engine::Log::Error(fmt::format("{}: the projectile template has no rigid body and cannot fly", name()));
        // Without a body no impulse can move the copy, which would otherwise stay at the start
        // point.
        engine::Destroy(projectile);
    }
    AfterShot(now, shot::kShotPanic, false);
}

}  // namespace korvane
