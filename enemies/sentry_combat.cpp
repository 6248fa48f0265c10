/*
 * Aims and fires, one state per frame: `CheckForEnemies` sweeps and searches,
 * `RotateToTargetOverTime` makes a timed turn, and `TrackEnemy` follows and shoots until the
 * target is lost, then hands back to the sweep. The states share `targetObject`, which
 * `FoundEnemy` sets and the aiming and firing read. Only the yaw joint is turned here, while
 * sight, cone and shot direction are measured from the barrel joint.
 */
#include <cmath>

#include "enemies/sentry.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"

namespace korvane {

namespace {
constexpr int kLevelGeometryMask = 1 << 9;
constexpr int kShotMask = 2304;  // the player 8 and hit boxes 11
constexpr float kShotReachBeyondSight = 10;
constexpr float kAimHeight = 1.6f;  // m above the target's position
constexpr float kMuzzleHeight = 1;  // m above the sentry's base, along its up
constexpr float kTurnDegreesPerSecond = 72;
constexpr float kTrackRate = 5;  // per second
constexpr float kPushForce = 20;
constexpr float kFlashTime = 0.05f;
}  // namespace

engine::Vector3 Sentry::BarrelDirection() const { return -xAxis->up(); }

engine::Vector3 Sentry::Facing() const { return -yAxis->up(); }

// Takes just the heading from the wanted rotation, so a target above or below does not tilt the
// joint.
void Sentry::SetYaw(const engine::Quaternion& rotation) {
    engine::Transform* yaw = yAxis.Get();
    const engine::Vector3 euler = yaw->eulerAngles();
    yaw->SetEulerAngles({euler.x, engine::EulerAngles(rotation).y, euler.z});
}

void Sentry::CheckForEnemies() {
    RotateTurret();
    if (!FoundEnemy()) return;
    CalculateRotationTime();
    currentAction.Set(this, &Sentry::RotateToTargetOverTime);
    // `RotateToTargetOverTime` reads this timer from the next frame on, so it has to restart with
    // the switch.
    rotateTimer.Reset();
}

// The sweep is centred where the facing is square to the sentry's right. With `rotateMaxAngle` 50,
// yaw increases until the angle to the right drops below 40, then decreases until it passes 140.
// Each direction tests its own end alone, so an overshoot does not flip the side back at once.
void Sentry::RotateTurret() {
    engine::Transform* yaw = yAxis.Get();
    const engine::Vector3 euler = yaw->eulerAngles();
    const float step = rotateSpeed * engine::Time::deltaTime();
    if (rotateSide == 1) {
        yaw->SetEulerAngles({euler.x, euler.y + step, euler.z});
        if (engine::Angle(transform()->right(), Facing()) < 90 - rotateMaxAngle) rotateSide = 0;
    } else if (rotateSide == 0) {
        yaw->SetEulerAngles({euler.x, euler.y - step, euler.z});
        if (engine::Angle(transform()->right(), Facing()) > 90 + rotateMaxAngle) rotateSide = 1;
    }
}

bool Sentry::IsHunted(const std::string& tag) const {
    // A list shorter than its two entries hunts only what it names.
    if (tag == kReprogrammedTag) return true;
    for (std::size_t i = 0; i < enemyTags.size() && i < 2; ++i)
        if (tag == enemyTags[i]) return true;
    return false;
}

bool Sentry::FoundEnemy() {
    const engine::Vector3 eye = xAxis->position();
    float best = viewDistance;
    engine::Transform* seen = nullptr;
    // Only colliders on the `currentEnemies` layers are offered, and the first one accepted with a
    // clear line to the barrel joint ends the search.
    for (engine::Collider* c : engine::Physics::OverlapSphere(eye, viewDistance, currentEnemies)) {
        engine::GameObject* other = c->gameObject();
        if (other == gameObject() || !IsHunted(other->tag())) continue;
        engine::Transform* candidate = c->transform();
        const float distance = engine::Distance(candidate->position(), eye);
        // The sphere also returns a collider that only reaches into it, so one whose position is
        // at or beyond `viewDistance` is dropped here.
        if (!(distance < best)) continue;
        targetObject = candidate;
        best = distance;
        if (engine::Physics::Linecast(candidate->position(), eye, kLevelGeometryMask)) continue;
        seen = candidate;
        break;
    }
    if (seen == nullptr) return false;
    if (InViewAngle(seen)) return true;
    targetObject = nullptr;
    return false;
}

bool Sentry::InViewAngle(engine::Transform* enemyToSee) {
    return engine::Angle(enemyToSee->position() - xAxis->position(), BarrelDirection()) < viewAngle;
}

// The turn covers the whole angle between barrel and aim point at 72 degrees per second: 36
// degrees off gives 0.5 s. Start and goal rotations are stored once, so the timed turn heads for
// where the target stood at that moment.
void Sentry::CalculateRotationTime() {
    engine::Transform* target = targetObject.TryGet();
    if (target == nullptr) return;
    relativePos = target->position() + engine::Vector3(0, kAimHeight, 0) - xAxis->position();
    lookToRot = engine::LookRotation(relativePos);
    lastRotation = yAxis->rotation();
    rotationTime = engine::Angle(relativePos, BarrelDirection()) / kTurnDegreesPerSecond;
}

void Sentry::RotateToTargetOverTime() {
    // A target already in line needs no turn (and no division by a zero time).
    const float fraction = rotationTime > 0 ? rotateTimer.Seconds() / rotationTime : 1.0f;
    if (fraction < 1) {
        SetYaw(engine::Lerp(lastRotation, lookToRot, fraction));
        return;
    }
    currentAction.Set(this, &Sentry::TrackEnemy);
}

void Sentry::TrackEnemy() {
    // The new state begins next frame; this one still turns and may shoot.
    if (!FoundEnemy()) currentAction.Set(this, &Sentry::CheckForEnemies);
    RotateAxisToEnemy();
    if (engine::Time::time() - lastShotTime > fireRate) Fire(BarrelDirection());
}

void Sentry::RotateAxisToEnemy() {
    engine::Transform* target = targetObject.TryGet();
    if (target == nullptr) return;
    relativePos = target->position() + engine::Vector3(0, kAimHeight, 0) - xAxis->position();
    lookToRot = engine::LookRotation(relativePos);
    // Each frame makes a share of the remaining turn: a frame of 0.02 s gives 5 * 0.02 = 0.1, so
    // the gun eases in and lags behind a moving target.
    SetYaw(engine::Lerp(yAxis->rotation(), lookToRot, kTrackRate * engine::Time::deltaTime()));
}

void Sentry::Fire(const engine::Vector3& aimDirection) {
    engine::Transform* self = transform();
    const engine::Vector3 origin = self->position() + self->up() * kMuzzleHeight;
    engine::RaycastHit hit;
    // The reach is 10 m past sight, 30 m by default, and the mask leaves out level geometry on
    // layer 9, which `FoundEnemy` tests instead.
    if (engine::Physics::Raycast(origin, aimDirection, hit, viewDistance + kShotReachBeyondSight, kShotMask)) {
        // The tracked target takes the shot, whatever the ray met on the way.
        if (engine::Transform* target = targetObject.TryGet())
            target->gameObject()->SendMessage(kGetDamage, DamageParams(self, hit.point, kPushForce, damage),
                                              engine::SendMessageOptions::DontRequireReceiver);
    }
    LoudSphere();
    TurnLightOn();
    engine::AudioSource* source = sound.TryGet();
    if (weaponSound != nullptr && source != nullptr) source->PlayOneShot(weaponSound);
    lastShotTime = engine::Time::time();
}

void Sentry::TurnLightOn() {
    // Drops the switch-off still pending from the shot before, which would otherwise cut this
    // flash short.
    CancelInvoke();
    if (engine::Light* light = flash.TryGet()) light->SetEnabled(true);
    if (engine::MeshRenderer* picture = muzzle.TryGet()) {
        engine::Transform* t = picture->transform();
        const engine::Vector3 euler = t->localEulerAngles();
        t->SetLocalEulerAngles({euler.x, euler.y, static_cast<float>(engine::Random::Range(0, 360))});
        picture->SetEnabled(true);
    }
    Invoke(kTurnLightOff, kFlashTime);
}

void Sentry::TurnLightOff() {
    if (engine::Light* light = flash.TryGet()) light->SetEnabled(false);
    if (engine::MeshRenderer* picture = muzzle.TryGet()) picture->SetEnabled(false);
}

}  // namespace korvane
