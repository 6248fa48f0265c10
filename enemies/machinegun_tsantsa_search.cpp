/*
 * Moves the boss round a loop held in currentAction: firing while the player is seen, a search
 * after too long without sight, a turn back, and firing again. The states share lastActionTimer,
 * which measures hidden time, clip time or turning time in turn, so it is reset before each of
 * these uses. RotateTurretToPlayer works beside the loop, and the pointer and relativePos it
 * writes also serve the turn back and the rays.
 */
#include "enemies/machinegun_tsantsa.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "player/player_state_machine.h"

namespace korvane {

namespace {
constexpr int kLevelGeometryMask = 1 << 9;
constexpr float kGunHeight = 1.5f;    // m above the boss
constexpr float kChestHeight = 1;     // m above the player's position
// FireRay starts 1.5 m above the boss but follows a line measured from the boss's own position. On
// level ground an aim 1 m below the player therefore brings the ray, leaving its offsets aside,
// about 0.5 m above the player's position.
constexpr float kAimBelowPlayer = 1;  // m
constexpr float kHiddenTime = 5;      // s the line may be blocked before the search
constexpr float kFrontAngle = 90;     // degrees off the guns that count as in front
constexpr float kCameraMoveTime = 1;
constexpr float kCameraHoldTime = 3;
constexpr float kLostFade = 0.1f;
constexpr float kSitFade = 0.3f;
const engine::Name kLostClip{"LostPlayer"};
const engine::Name kSittingClip{"SittingInMachinegun"};
}  // namespace

// The x and z angles must stay: Searching turns about the turret's forward() and takes -up() as
// the way the guns point, and a full look rotation would change both.
void MachinegunTsantsa::SetHeading(float degrees) {
    const engine::Vector3 euler = transform()->eulerAngles();
    transform()->SetEulerAngles({euler.x, degrees, euler.z});
}

bool MachinegunTsantsa::SeesPlayer() const {
    const engine::Transform* player = playerObj.TryGet();
    if (player == nullptr) return false;
    return !engine::Physics::Linecast(transform()->position() + engine::Vector3(0, kGunHeight, 0),
                                      player->position() + engine::Vector3(0, kChestHeight, 0), kLevelGeometryMask);
}

void MachinegunTsantsa::RotateTurretToPlayer() {
    const engine::Transform* player = playerObj.TryGet();
    if (player == nullptr) return;
    const engine::Vector3 target = player->position() - engine::Vector3(0, kAimBelowPlayer, 0);
    // At 60 frames a second t is 5 / 60, about 0.08 of the gap. A frame longer than 0.2 s is held
    // at 1, so the aim point cannot overshoot.
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * rotationSpeed);
    pointer = pointer + (target - pointer) * t;
    relativePos = pointer - transform()->position();
    lookToRot = engine::LookRotation(relativePos, engine::Vector3(0, 1, 0));
    SetHeading(engine::EulerAngles(lookToRot).y);
}

void MachinegunTsantsa::StartFire() {
    StartBarrels();
    rotateToPlayer = true;
    lastActionTimer.Reset();
    currentAction.Set(this, &MachinegunTsantsa::CheckIfNotVisible);
}

void MachinegunTsantsa::CheckIfNotVisible() {
    if (SeesPlayer()) {
        // One frame with a clear line restarts the count, so only an unbroken 5 s out of sight
        // starts the search.
        lastActionTimer.Reset();
        return;
    }
    if (lastActionTimer.Seconds() > kHiddenTime) StartSearching();
}

void MachinegunTsantsa::StartSearching() {
    if (engine::Animation* ani = tsantsaAni.TryGet()) ani->CrossFade(kLostClip, kLostFade);
    StopBarrels();
    rotateToPlayer = false;
    lastActionTimer.Reset();
    if (!lostPlayerOnce) PlayerStateMachine::MoveCameraTo(destinationObj.TryGet(), kCameraMoveTime, kCameraHoldTime);
    lostPlayerOnce = true;
    const float side = engine::Random::Range(-1.0f, 1.0f);
    // The sign is drawn apart from the size, so the sweep is never slower than 0.8 rad/s, about
    // 7.9 s for a full turn.
    searchSpeed = side < 0 ? engine::Random::Range(-1.0f, -0.8f) : engine::Random::Range(0.8f, 1.0f);
    currentAction.Set(this, &MachinegunTsantsa::LostPlayer);
}

void MachinegunTsantsa::LostPlayer() {
    const engine::Animation* ani = tsantsaAni.TryGet();
    const engine::AnimationState* clip = ani != nullptr ? ani->GetState(kLostClip) : nullptr;
    if (!(lastActionTimer.Seconds() > (clip != nullptr ? clip->length() : 0.0f))) return;
    currentAction.Set(this, &MachinegunTsantsa::Searching);
    if (engine::Animation* sitting = tsantsaAni.TryGet()) sitting->CrossFade(kSittingClip, kSitFade);
}

void MachinegunTsantsa::Searching() {
    engine::Transform* self = transform();
    self->RotateAroundRadians(self->forward(), searchSpeed * engine::Time::deltaTime());
    const engine::Transform* player = playerObj.TryGet();
    if (player == nullptr || !SeesPlayer()) return;
    if (engine::Angle(player->position() - self->position(), -self->up()) < kFrontAngle) BeginTurnBack();
}

void MachinegunTsantsa::BeginTurnBack() {
    lastActionTimer.Reset();
    lastRot = transform()->eulerAngles().y;
    currentAction.Set(this, &MachinegunTsantsa::TurnOnPlayer);
}

void MachinegunTsantsa::TurnOnPlayer() {
    const float e = lastActionTimer.Seconds();
    // Testing the time first also keeps a returnTime of 0 away from the division below. Turning
    // from 40 to 100 degrees, 0.6 s of 1.5 s gives 40 + 60 * 0.4 = 64.
    if (!(e < returnTime)) {
        StartFire();
        return;
    }
    relativePos = pointer - transform()->position();
    lookToRot = engine::LookRotation(relativePos);
    // A plain blend of the two angles, not the shorter way round.
    SetHeading(lastRot + (engine::EulerAngles(lookToRot).y - lastRot) * (e / returnTime));
}

}  // namespace korvane
