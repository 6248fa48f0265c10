// The operations level objects drive the player with: external actions,
// placing and turning, carrying, and the camera fly-to.
#include <fmt/format.h>

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "interface/orvik_gamepad.h"
#include "player/animation_controller.h"
#include "player/motor_motion_input.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kDefaultActionFade = 0.2f;
// The share of the remaining way covered per second; ExternalPositionChange caps each step at the
// whole way.
constexpr float kPullRate = 5;
constexpr float kCarrySpeed = 3;

// Only the yaw of `r` is taken: the player stays upright.
void SetYawFrom(engine::Transform* body, const Quaternion& r) {
    Vector3 current = body->eulerAngles();
    body->SetEulerAngles(Vector3(current.x, engine::EulerAngles(r).y, current.z));
}
}  // namespace

// Shared by the four public entry points. The end comes after `time`, not after the length of the
// clip, so a caller may end the action earlier or later than the animation does.
void PlayerStateMachine::StartExternalAction(engine::AnimationClip* ani, float time, float fadeTime,
                                             engine::GameObject* caller, bool hideWeapon) {
    LockState();
    SetMotorControl(false);
    ShowCurrentWeapon(!hideWeapon);
    if (auto* body = aniCont.TryGet()) body->AnimateAction(ani, fadeTime);
    // SendToEndAction reads this when the delayed message is due. One caller is remembered, the
    // latest.
    externalCaller = caller;
    Invoke(kSendToEndAction, time);
}

void PlayerStateMachine::ExternalAction(engine::AnimationClip* ani, float time, engine::GameObject* caller,
                                        bool hideWeapon) {
    // A locked player drops the request whole: no clip is played and this caller gets no
    // kEndAction for it, so it must not count on one.
    if (lockedState) return;
    StartExternalAction(ani, time, kDefaultActionFade, caller, hideWeapon);
}

// Skips the lock test, so it can take over while another action still holds the player.
void PlayerStateMachine::ExternalActionForced(engine::AnimationClip* ani, float time, engine::GameObject* caller,
                                              bool hideWeapon) {
    StartExternalAction(ani, time, kDefaultActionFade, caller, hideWeapon);
}

void PlayerStateMachine::ExternalAction(engine::AnimationClip* ani, float time, float fadeTime,
                                        engine::GameObject* caller, bool hideWeapon) {
    if (lockedState) return;
    StartExternalAction(ani, time, fadeTime, caller, hideWeapon);
}

void PlayerStateMachine::ExternalActionForced(engine::AnimationClip* ani, float time, float fadeTime,
                                              engine::GameObject* caller, bool hideWeapon) {
    StartExternalAction(ani, time, fadeTime, caller, hideWeapon);
}

// The caller may be destroyed during the action or have no handler for the message; neither stops
// the unlock.
void PlayerStateMachine::SendToEndAction() {
    if (auto* caller = externalCaller.TryGet())
        caller->SendMessage(kEndAction, engine::SendMessageOptions::DontRequireReceiver);
    UnlockState();
}

void PlayerStateMachine::EndExternalAction(bool hideWeapon) {
    ShowCurrentWeapon(hideWeapon);
    SetMotorControl(true);
    UnlockState();
}

// Only stores the target and which parts to follow; ExternalPositionChange does the moving step by
// step. With one flag off the player takes the place without the turn, or the reverse.
void PlayerStateMachine::PlaceRelativeExternal(engine::Transform* external, bool position, bool rotation) {
    updateExternalRotation = rotation;
    updateExternalPosition = position;
    externalTransform = external;
}

void PlayerStateMachine::ExternalPositionChange() {
    auto* target = externalTransform.TryGet();
    if (target == nullptr) {
        // The holder went away without letting go: stop pulling.
        engine::Log::Warning("the player's pull target is gone; the pull stops");
        StopExternalPositionChange();
        return;
    }
    engine::Transform* body = transform();
    // Each step covers a share of what is left, so the pull slows down near the target. A frame of
    // 0.02 s gives 0.1; one of 0.3 s would give 1.5 and is cut to 1, which lands on the target
    // instead of beyond it.
    float t = std::min(1.0f, kPullRate * engine::Time::deltaTime());
    if (updateExternalPosition) body->SetPosition(engine::Lerp(body->position(), target->position(), t));
    if (updateExternalRotation) SetYawFrom(body, engine::Slerp(body->rotation(), target->rotation(), t));
}

void PlayerStateMachine::StopExternalPositionChange() {
    externalTransform = nullptr;
    updateExternalPosition = false;
    updateExternalRotation = false;
}

void PlayerStateMachine::RotateToOverTime(const Quaternion& rot, float time) {
    // A new call replaces a turn in progress: the clock starts again and the body goes on from
    // wherever it faces now.
    rotationTimer.Reset();
    rotationTarget = rot;
    rotationTime = time;
    needRotation = true;
}

void PlayerStateMachine::RotatingOvetTime() {
    float s = rotationTimer.Seconds();
    // This also ends a turn with a time of zero before the division below.
    if (s >= rotationTime) {
        needRotation = false;
        return;
    }
    engine::Transform* body = transform();
    // The blend starts from the present rotation, not from the one at the start, so the turn
    // speeds up as the share grows.
    SetYawFrom(body, engine::Slerp(body->rotation(), rotationTarget, s / rotationTime));
}

// Carrying runs through StartPickObject, HoldObject, StartPutDownObject and ReleaseObject.
// semiLockedState is set here and cleared in ReleaseObject, so it spans the whole carry, while the
// motor is off only during the two clips.
void PlayerStateMachine::StartPickObject(engine::AnimationClip* aniclip) {
    KV_FAIL_IF(aniclip == nullptr, , "StartPickObject without a clip");
    ShowCurrentWeapon(false);
    LockState();
    SetMotorControl(false);
    if (auto* body = aniCont.TryGet()) body->SetPickUpAnimation(aniclip);
    // The length of the clip is the delay, which is why a null clip is turned away before anything
    // is locked.
    Invoke(kHoldObject, aniclip->length());
    SetSpeed(kCarrySpeed);
    semiLockedState = true;
}

// Gives back movement only. The lock taken in StartPickObject is kept, so the player can walk with
// the load and still refuses unforced external actions.
void PlayerStateMachine::HoldObject() {
    SetMotorControl(true);
    if (auto* body = aniCont.TryGet()) body->SetOnlyHoldAnimation();
}

void PlayerStateMachine::StartPutDownObject(engine::AnimationClip* aniclip) {
    KV_FAIL_IF(aniclip == nullptr, , "StartPutDownObject without a clip");
    SetSpeed(maxRunSpeed);
    LockState();
    SetMotorControl(false);
    Invoke(kReleaseObject, aniclip->length());
    if (auto* body = aniCont.TryGet()) body->PutDownAnimation(aniclip);
}

void PlayerStateMachine::ReleaseObject() {
    ShowCurrentWeapon(true);
    if (auto* body = aniCont.TryGet()) body->BlendOutHoldAnimation();
    SetMotorControl(true);
    UnlockState();
    semiLockedState = false;
}

// The flight runs MovingCamera, CameraWait and CameraBack in turn through currentAction, all on
// cameraTimer, which is reset as each of them begins. With timeToMove 2 and timeToHold 3 it takes
// about 7 s, because the way back uses timeToMove again.
void PlayerStateMachine::MoveCameraTo(engine::Transform* destination, float timeToMove, float timeToHold) {
    PlayerStateMachine* self = stateMachine.TryGet();
    KV_FAIL_IF(self == nullptr, , "MoveCameraTo without a player");
    KV_FAIL_IF(destination == nullptr, , "MoveCameraTo without a destination");
    self->LockState();
    self->CameraDisaim();
    self->DisablePlayerAndCameraControl();
    OrvikGamepad::StopJoystick();
    if (auto* input = self->joystick.TryGet()) input->TryToDisaim();
    if (auto* motor = self->charMot.TryGet()) motor->movement.velocity = Vector3(0.0f);
    self->SetMotorControl(false);
    if (auto* hud = LevelControl::guiHolder.TryGet()) hud->gameObject()->SetActive(false);
    cameraTimeToMove = timeToMove;
    cameraTimeToHold = timeToHold;
    cameraDestObj = destination;
    cameraTimer.Reset();
    // Detached so that the holder no longer carries the camera along while FlyCamera places it.
    if (auto* camera = MotorMotionInput::cameraObject.TryGet()) camera->SetParent(nullptr, true);
    currentAction = &PlayerStateMachine::MovingCamera;
}

void PlayerStateMachine::FlyCamera(engine::Transform* from, engine::Transform* to) {
    auto* camera = MotorMotionInput::cameraObject.TryGet();
    if (camera == nullptr || from == nullptr || to == nullptr) return;
    float s = cameraTimer.Seconds();
    // The divisor cannot be zero here: both callers come only while the timer is below
    // cameraTimeToMove. Without curve keys, 0.5 s out of 2 s gives 0.25.
    float t = cameraMoveCurve.keys.empty() ? s / cameraTimeToMove : cameraMoveCurve.Evaluate(s / cameraTimeToMove);
    // A curve may run outside 0 to 1; the clamp keeps the camera between the two ends.
    t = std::clamp(t, 0.0f, 1.0f);
    camera->SetPosition(engine::Lerp(from->position(), to->position(), t));
    camera->SetRotation(engine::Lerp(from->rotation(), to->rotation(), t));
}

void PlayerStateMachine::MovingCamera() {
    PlayerStateMachine* self = stateMachine.TryGet();
    if (self == nullptr) return;
    if (cameraTimer.Seconds() < cameraTimeToMove) {
        self->FlyCamera(MotorMotionInput::cameraHolder.TryGet(), cameraDestObj.TryGet());
        return;
    }
    cameraTimer.Reset();
    currentAction = &PlayerStateMachine::CameraWait;
}

void PlayerStateMachine::CameraWait() {
    if (cameraTimer.Seconds() <= cameraTimeToHold) return;
    cameraTimer.Reset();
    auto* camera = MotorMotionInput::cameraObject.TryGet();
    if (camera != nullptr) camera->SetParent(MotorMotionInput::cameraHolder.TryGet(), true);
    currentAction = &PlayerStateMachine::CameraBack;
}

void PlayerStateMachine::CameraBack() {
    PlayerStateMachine* self = stateMachine.TryGet();
    if (self == nullptr) return;
    if (cameraTimer.Seconds() < cameraTimeToMove) {
        self->FlyCamera(cameraDestObj.TryGet(), MotorMotionInput::cameraHolder.TryGet());
        return;
    }
    // Gives back what MoveCameraTo took away. The player stays locked and the interface hidden
    // until this point, through all three phases.
    self->SetMotorControl(true);
    if (auto* hud = LevelControl::guiHolder.TryGet()) hud->gameObject()->SetActive(true);
    self->EnablePlayerAndCameraControl();
    self->UnlockState();
    currentAction = &PlayerStateMachine::Wait;
}

}  // namespace korvane
