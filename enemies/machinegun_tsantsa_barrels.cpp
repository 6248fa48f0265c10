/*
 * Runs the barrels as a small state machine on barrelAction: StartBarrels leads to
 * StartingBarrels, which spins up and then fires on each call, while StopBarrels leads to
 * StoppingBarrels. Both ramps share barrelTimer and barrelLastSpeed, so the entry method has to
 * run first to reset the clock and keep the speed the ramp leaves from. StartFire and
 * StartSearching make those two calls. BarrelRotation turns the barrels by whatever barrelSpeed
 * holds, and FireRay shoots along the relativePos left by the aiming code.
 */
#include "enemies/machinegun_tsantsa.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"

namespace korvane {

namespace {
constexpr float kFullSpin = 60;                // rad/s
// The delay is fixed and equals the default barrelsStartTime; with another spin-up time the noise
// and the first ray no longer start together.
constexpr uint64_t kFiringNoiseDelay = 88200;  // samples: 2 s at 44.1 kHz
constexpr float kRayHeight = 1.5f;             // m above the boss
constexpr float kRayLength = 200;
constexpr int kRayMask = (1 << 8) | (1 << 9) | (1 << 11);  // the player, level geometry, hit boxes
constexpr int kPlayerLayer = 8;
constexpr float kPushForce = 20;
constexpr float kSparksLife = 1;
}  // namespace

void MachinegunTsantsa::BarrelRotation() {
    const float angle = barrelSpeed * engine::Time::deltaTime();
    const engine::Vector3 axis = transform()->up();
    if (engine::Transform* left = leftBarrel.TryGet()) left->RotateAroundRadians(axis, angle);
    if (engine::Transform* right = rightBarrel.TryGet()) right->RotateAroundRadians(axis, -angle);
}

void MachinegunTsantsa::StartBarrels() {
    barrelTimer.Reset();
    barrelAction.Set(this, &MachinegunTsantsa::StartingBarrels);
    barrelLastSpeed = barrelSpeed;
    if (engine::AudioSource* audio = tsaAudio.TryGet()) {
        if (startSound != nullptr) audio->PlayOneShot(startSound);
        audio->Play(kFiringNoiseDelay);
    }
}

void MachinegunTsantsa::StartingBarrels() {
    const float e = barrelTimer.Seconds();
    if (e < barrelsStartTime) {
        // Leaving from the kept speed avoids a jump when the barrels still turn: from 30 rad/s, 1
        // s into a 2 s spin-up gives 30 + 30 * 0.5 = 45. A barrelsStartTime of 0 never reaches the
        // division.
        barrelSpeed = barrelLastSpeed + (kFullSpin - barrelLastSpeed) * (e / barrelsStartTime);
        return;
    }
    FireRay();
}

void MachinegunTsantsa::StopBarrels() {
    if (engine::AudioSource* audio = tsaAudio.TryGet()) {
        // Stopping first keeps this call from touching the end sound, which plays on the same
        // source.
        audio->Stop();
        if (endSound != nullptr) audio->PlayOneShot(endSound);
    }
    barrelTimer.Reset();
    barrelAction.Set(this, &MachinegunTsantsa::StoppingBarrels);
    barrelLastSpeed = barrelSpeed;
    // FireRay toggles the flash, so the last ray may have left it lit.
    if (engine::GameObject* flash = muzzleSet.TryGet()) flash->SetActive(false);
}

void MachinegunTsantsa::StoppingBarrels() {
    const float e = barrelTimer.Seconds();
    if (e < barrelsStartTime) barrelSpeed = barrelLastSpeed * (1 - e / barrelsStartTime);
}

void MachinegunTsantsa::MakeSparks(const engine::Vector3& where) {
    if (sparks == nullptr) return;
    if (engine::GameObject* made = engine::Instantiate(sparks, where, engine::kIdentity))
        engine::Destroy(made, kSparksLife);
}

void MachinegunTsantsa::FireRay() {
    const float rx = engine::Random::Range(-disaccuracy, disaccuracy);
    const float ry = engine::Random::Range(-disaccuracy, disaccuracy) * verticalDisaccuracy;
    engine::Transform* self = transform();
    const engine::Vector3 origin = self->position() + engine::Vector3(0, kRayHeight, 0);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, relativePos + engine::Vector3(rx, ry, 1), hit, kRayLength, kRayMask)) {
        engine::GameObject* struck = hit.collider ? hit.collider->gameObject() : nullptr;
        if (struck != nullptr && struck->layer() == kPlayerLayer) {
            struck->SendMessage(kGetDamage, DamageParams(self, hit.point, kPushForce, damage),
                                engine::SendMessageOptions::DontRequireReceiver);
        } else {
            MakeSparks(hit.point);
        }
    }
    if (engine::GameObject* flash = muzzleSet.TryGet()) flash->SetActive(!flash->activeSelf());
}

}  // namespace korvane
