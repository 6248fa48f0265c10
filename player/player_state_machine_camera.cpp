// Aiming, the three camera modes and the fall watcher.
#include "core/damage_params.h"
#include "engine/base/log.h"
#include "engine/storage/key_value_store.h"
#include "interface/in_game_gui.h"
#include "player/animation_controller.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"

namespace korvane {

using engine::Vector3;

namespace {
constexpr float kAimedStrafeSpeed = 1.5f;
constexpr float kCloseCameraSideSpeed = 2.5f;
constexpr int kLevelGeometryMask = 1 << 9;
constexpr float kLongGroundRay = 2.0f;   // ground within 1 m below the feet
constexpr float kShortGroundRay = 1.5f;  // ground within 0.5 m below the feet
// Between this and kStopped the speed counts neither as sinking nor as stopped, so a value
// wavering around one limit does not flip the state.
constexpr float kSinking = -0.2f;
constexpr float kStopped = -0.1f;
constexpr float kPreFallTime = 0.5f;
constexpr float kHarmlessDrop = 3.0f;
// Applied to the whole drop once it passes kHarmlessDrop, not to the excess: 10 m costs 60, and
// about 16.7 m reaches kDeadlyFall.
constexpr float kDamagePerMetre = 6.0f;
constexpr float kDeadlyFall = 100.0f;
constexpr float kFallPush = 200.0f;
}  // namespace

void PlayerStateMachine::AimCamera() {
    if (Refused()) return;
    // In the close mode CloseCameraMode has already set the gait and the side speed, so they are
    // left alone.
    if (!cameraIsLocked) {
        if (auto* body = aniCont.TryGet()) body->currentAnimation.Set(body, &AnimationController::SideWalks);
        SetSpeed(kAimedStrafeSpeed);
    }
    aimed = true;
    if (auto* rig = motion.TryGet()) rig->GetNear();
    if (auto* gui = inGameGui.TryGet()) gui->ShowCross();
}

void PlayerStateMachine::CameraDisaim() {
    if (!aimed) return;
    // With the camera locked only the zoom ends; the cross and the gait stay, since the close mode
    // shows both without aiming.
    if (cameraIsLocked) {
        if (auto* rig = motion.TryGet()) rig->zoomed = false;
    } else {
        if (auto* gui = inGameGui.TryGet()) gui->HideCross();
        FreeRun();
    }
    aimed = false;
}

// Unlike CameraDisaim, this looks neither at aimed nor at cameraIsLocked before it resets.
void PlayerStateMachine::ForceDisaim() {
    if (auto* gui = inGameGui.TryGet()) gui->HideCross();
    FreeRun();
    if (auto* rig = motion.TryGet()) rig->zoomed = false;
    aimed = false;
}

void PlayerStateMachine::CloseCameraMode() {
    if (auto* body = aniCont.TryGet()) body->currentAnimation.Set(body, &AnimationController::NonTriggerWalks);
    cameraIsLocked = true;
    if (auto* rig = motion.TryGet()) rig->GetNearNoZoom();
    if (auto* gui = inGameGui.TryGet()) gui->ShowCross();
    if (auto* motor = charMot.TryGet()) {
        motor->movement.maxSidewaysSpeed = kCloseCameraSideSpeed;
        motor->movement.maxBackwardsSpeed = kCloseCameraSideSpeed;
    }
}

void PlayerStateMachine::FarCameraMode() {
    // Cleared first, because AimCamera and CameraDisaim both branch on it. Called as a pair, they
    // take the player through an aim and its release under the rules of the far mode.
    cameraIsLocked = false;
    FreeRun();
    AimCamera();
    CameraDisaim();
}

void PlayerStateMachine::FPSMode() {
    CloseCameraMode();
    auto* rig = motion.TryGet();
    KV_FAIL_IF(rig == nullptr, , "FPSMode without the player's camera rig");
    rig->fpsMode = true;
    auto* holder = MotorMotionInput::cameraHolder.TryGet();
    auto* head = rig->playerHead.TryGet();
    // Without a head bone the mode still goes on; the holder just stays where it was.
    KV_WARN_IF(head == nullptr, "the player's rig has no head bone for the first-person camera");
    if (holder != nullptr && head != nullptr) holder->SetPosition(head->position());
    if (auto* body = aniCont.TryGet()) body->shrinkNeck = true;
}

void PlayerStateMachine::TPSMode() {
    if (auto* rig = motion.TryGet()) rig->fpsMode = false;
    if (auto* body = aniCont.TryGet()) body->shrinkNeck = false;
    // A missing key counts as 1. With any other stored value the camera lock set by
    // CloseCameraMode is left in place.
    if (!engine::Prefs::HasKey("triggermode") || engine::Prefs::GetInt("triggermode") == 1) {
        FarCameraMode();
        TriggerMode(true);
    }
}

void PlayerStateMachine::TriggerMode(bool val) { triggerIsOn = val; }

float PlayerStateMachine::VerticalVelocity() const {
    auto* controller = charCont.TryGet();
    // The zero without a controller lies above kStopped, so no fall can start and a running one
    // counts as ended.
    return controller ? controller->velocity().y : 0.0f;
}

bool PlayerStateMachine::GroundWithin(float rayLength) {
    Vector3 from = transform()->position() + Vector3(0, 1, 0);
    return engine::Physics::Raycast(from, Vector3(0, -1, 0), fallHit, rayLength, kLevelGeometryMask);
}

// The fall watcher keeps its present step in currentAction2: CheckForFalling, CheckForPreFallTime,
// CheckRealFallTime, UnlockingFall, then back here. A short hop goes from the second step straight
// to UnlockingFall.
void PlayerStateMachine::CheckForFalling() {
    if (GroundWithin(kLongGroundRay)) return;
    if (VerticalVelocity() < kSinking) {
        fallTimer.Reset();
        currentAction2.Set(this, &PlayerStateMachine::CheckForPreFallTime);
    }
}

void PlayerStateMachine::CheckForPreFallTime() {
    if (GroundWithin(kShortGroundRay) || VerticalVelocity() > kStopped) {
        EndFallState(0);
    } else if (fallTimer.Seconds() > kPreFallTime && VerticalVelocity() < kSinking) {
        FallState();
    }
}

void PlayerStateMachine::FallState() {
    // The drop is measured from here, so the height already lost during the pre-fall time is not
    // counted.
    fallPosition = transform()->position();
    fallDamage = 0;
    if (auto* machine = stateMachine.TryGet()) machine->CameraDisaim();
    SetMotorControl(false);
    LockState();
    if (auto* body = aniCont.TryGet()) body->StartFalling();
    currentAction2.Set(this, &PlayerStateMachine::CheckRealFallTime);
}

void PlayerStateMachine::CheckRealFallTime() {
    float drop = fallPosition.y - transform()->position().y;
    // Worked out anew on each step, so the damage grows with the drop and the deadly animation can
    // begin while the player is still in the air.
    if (drop > kHarmlessDrop) fallDamage = drop * kDamagePerMetre;
    if (fallDamage > kDeadlyFall) {
        if (auto* body = aniCont.TryGet()) body->StartFallingToDeath();
    }
    bool landed = GroundWithin(kShortGroundRay) || VerticalVelocity() > kStopped;
    if (!landed) return;
    if (fallDamage < kDeadlyFall) {
        EndFallState(fallDamage);
        return;
    }
    if (auto* controller = charCont.TryGet()) lastVelocity = controller->velocity();
    auto* health = damage.TryGet();
    KV_FAIL_IF(health == nullptr, , "the player has no health component to die by the fall");
    health->Kill();
    health->deadByFall = true;
}

// Zero skips the damage but still plays the ending and goes on to UnlockingFall, which is what
// gives the motor back.
void PlayerStateMachine::EndFallState(float idamage) {
    if (idamage > 0) {
        if (auto* health = damage.TryGet()) {
            Vector3 here = transform()->position();
            health->GetDamage(DamageParams(transform(), here + Vector3(0, 1, 0), kFallPush, idamage));
        }
    }
    SetMotorControl(false);
    if (auto* body = aniCont.TryGet()) body->StopFalling();
    currentAction2.Set(this, &PlayerStateMachine::UnlockingFall);
}

void PlayerStateMachine::UnlockingFall() {
    // fallTimer still counts from CheckForFalling, so the time in the air is part of this wait.
    if (fallTimer.Seconds() <= ClipLength(clips::kFallEnd)) return;
    UnlockState();
    SetMotorControl(true);
    currentAction2.Set(this, &PlayerStateMachine::CheckForFalling);
}

}  // namespace korvane
