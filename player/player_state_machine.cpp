/*
 * Turns the player's commands into timed actions. Melee and reload, for instance, are dropped
 * while Refused() holds; otherwise they take the lock, start a clip through the animation
 * controller and give the lock back in a later call. Each frame applies external placement and
 * rotation first, then the static camera fly-to, then the fall watcher, then the push on nearby
 * bodies. The lock is a plain flag shared by these actions, so whichever unlock runs first frees
 * it for everyone.
 */
#include "player/player_state_machine.h"

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"
#include "interface/orvik_gamepad.h"
#include "player/animation_controller.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_messages.h"
#include "player/weapon_controller.h"

namespace korvane {

using engine::Vector3;

// Shared by every instance and not destroyed with the component. Awake sets the first three again;
// the destination and the two durations return to their start values only in ResetStatics.
engine::Ref<PlayerStateMachine> PlayerStateMachine::stateMachine;
PlayerStateMachine::StaticFunction PlayerStateMachine::currentAction = &PlayerStateMachine::Wait;
Timer PlayerStateMachine::cameraTimer;
engine::Ref<engine::Transform> PlayerStateMachine::cameraDestObj;
float PlayerStateMachine::cameraTimeToMove = 0;
float PlayerStateMachine::cameraTimeToHold = 0;

namespace {
// Only bit 12 is set, so the overlap query returns colliders on layer 12 and no others.
constexpr int kDeadBodiesMask = 1 << 12;
constexpr float kPushRadius = 0.3f;
constexpr float kPushImpulse = 20;

// Repeats the initial values of the static members above. A static added there needs a line here
// too, or its value survives an engine reset.
void ResetStatics() {
    PlayerStateMachine::stateMachine = nullptr;
    PlayerStateMachine::currentAction = &PlayerStateMachine::Wait;
    PlayerStateMachine::cameraTimer = Timer();
    PlayerStateMachine::cameraDestObj = nullptr;
    PlayerStateMachine::cameraTimeToMove = 0;
    PlayerStateMachine::cameraTimeToHold = 0;
}
}  // namespace

// Every delayed call below ends a timed action after its clip's length; the
// names are the ones the action operations pass to Invoke.
KV_REGISTER(PlayerStateMachine) {
    // The function-local static is initialised once, so the hook is added a single time even if
    // this block runs again.
    static const bool hooked = (engine::Engine::Get().AddResetHook(&ResetStatics), true);
    (void)hooked;
    t.Field("maxRunSpeed", &PlayerStateMachine::maxRunSpeed)
        .Field("cameraMoveCurve", &PlayerStateMachine::cameraMoveCurve)
        .Field("lockPhysics", &PlayerStateMachine::lockPhysics)
        .Method(kEndMeleeAttacks, &PlayerStateMachine::EndMeleeAttacks)
        .Method(kMidActionState, &PlayerStateMachine::MidActionState)
        .Method(kEndActionState, &PlayerStateMachine::EndActionState)
        .Method(kUnlockAfterGrenadeDisaim, &PlayerStateMachine::UnlockAfterGrenadeDisaim)
        .Method(kEndHealing, &PlayerStateMachine::EndHealing)
        .Method(kSendToEndAction, &PlayerStateMachine::SendToEndAction)
        .Method(kHoldObject, &PlayerStateMachine::HoldObject)
        .Method(kReleaseObject, &PlayerStateMachine::ReleaseObject);
    KV_STATE(PlayerStateMachine, CheckForFalling);
    KV_STATE(PlayerStateMachine, CheckForPreFallTime);
    KV_STATE(PlayerStateMachine, CheckRealFallTime);
    KV_STATE(PlayerStateMachine, UnlockingFall);
}

// Restarts the timers and both delegates, then looks up the components that the rest of the class
// reaches through these references. The last player to wake becomes the one in stateMachine.
void PlayerStateMachine::Awake() {
    currentAction = &PlayerStateMachine::Wait;
    currentAction2.Set(this, &PlayerStateMachine::CheckForFalling);
    stateMachine = this;
    rotationTimer = Timer();
    cameraTimer = Timer();
    fallTimer = Timer();
    global = engine::GameObject::Find("_global");
    if (global) {
        inGameGui = global->GetComponent<InGameGUI>();
        joystick = global->GetComponent<OrvikGamepad>();
    }
    damage = GetComponent<PlayerDamageReciever>();
    charMot = GetComponent<engine::CharacterMotor>();
    weaponCont = GetComponent<WeaponController>();
    motion = GetComponent<MotorMotionInput>();
    aniCont = GetComponent<AnimationController>();
    charCont = GetComponent<engine::CharacterController>();
    // Has to come after the lookups: it sets the speed through charMot and binds the movement
    // state through aniCont.
    FreeRun();
}

void PlayerStateMachine::Update() {
    if (updateExternalPosition || updateExternalRotation) ExternalPositionChange();
    if (needRotation) RotatingOvetTime();
    currentAction();
    currentAction2();
    PushBodies();
}

// A missing motor counts as no control, so Refused() is true for such a player and melee, firing
// and reloading are all turned down.
bool PlayerStateMachine::MotorControl() const {
    auto* motor = charMot.TryGet();
    return motor != nullptr && motor->canControl;
}

void PlayerStateMachine::SetMotorControl(bool on) {
    auto* motor = charMot.TryGet();
    // A player without a motor (a level test's stand-in) only cannot walk.
    KV_WARN_ONCE_IF(motor == nullptr, "PlayerStateMachine on '{}' has no character motor", gameObject()->name());
    if (motor == nullptr) return;
    motor->canControl = on;
}

engine::GameObject* PlayerStateMachine::CurrentWeaponObject() const {
    auto* weapons = weaponCont.TryGet();
    if (weapons == nullptr) return nullptr;
    // Valid slots run from 0 to size - 1: with three weapons, -1 and 3 both give null. A slot in
    // range can still hold an empty reference, which also gives null.
    int index = weapons->currentWeapon;
    KV_WARN_ONCE_IF(index < 0 || index >= static_cast<int>(weapons->weapons.size()) || !weapons->weapons[index],
                    "the player has no weapon in slot {}", index);
    if (index < 0 || index >= static_cast<int>(weapons->weapons.size())) return nullptr;
    auto* slot = weapons->weapons[index].TryGet();
    return slot ? slot->gameObject() : nullptr;
}

// Slot 0 is taken as the melee weapon, whatever weapon is current.
engine::GameObject* PlayerStateMachine::MeleeWeaponObject() const {
    auto* weapons = weaponCont.TryGet();
    if (weapons == nullptr || weapons->weapons.empty() || !weapons->weapons[0]) return nullptr;
    return weapons->weapons[0]->gameObject();
}

void PlayerStateMachine::ShowCurrentWeapon(bool show) const {
    if (auto* weapon = CurrentWeaponObject()) weapon->SetActive(show);
}

// Gives the delay for the calls that end timed actions. Without an animation it returns 0, so the
// action is scheduled to end at once and does not hold the lock.
float PlayerStateMachine::ClipLength(engine::Name state) const {
    auto* body = aniCont.TryGet();
    auto* animation = body ? body->thisAnimation.TryGet() : nullptr;
    KV_FAIL_IF(animation == nullptr, 0.0f, "the player has no animation for the clip state '{}'", state.str());
    return animation->State(state).length();
}

const char* PlayerStateMachine::StateName(StaticFunction state) {
    if (state == &PlayerStateMachine::Wait) return "Wait";
    if (state == &PlayerStateMachine::MovingCamera) return "MovingCamera";
    if (state == &PlayerStateMachine::CameraWait) return "CameraWait";
    if (state == &PlayerStateMachine::CameraBack) return "CameraBack";
    return "?";
}

// Locks do not nest: two LockState calls followed by one UnlockState leave the player unlocked.
void PlayerStateMachine::LockState() { lockedState = true; }
void PlayerStateMachine::UnlockState() { lockedState = false; }

void PlayerStateMachine::SetSpeed(float speed) {
    auto* motor = charMot.TryGet();
    // A player without a motor (a level test's stand-in) only cannot walk.
    KV_WARN_ONCE_IF(motor == nullptr, "PlayerStateMachine on '{}' has no character motor", gameObject()->name());
    if (motor == nullptr) return;
    motor->movement.maxForwardSpeed = speed;
    motor->movement.maxSidewaysSpeed = speed;
    motor->movement.maxBackwardsSpeed = speed;
}

// Clearing aimed also lets weapon switching and the action button work again, since both are
// ignored while aiming.
void PlayerStateMachine::FreeRun() {
    aimed = false;
    SetSpeed(maxRunSpeed);
    if (auto* body = aniCont.TryGet()) body->currentAnimation.Set(body, &AnimationController::Free);
}

void PlayerStateMachine::DebugSpeedUp() {
    if (!engine::Application::isEditor()) return;
    // With the default maxRunSpeed of 5, holding V raises the limit to 15. Releasing it sets 5
    // again, whatever limit was in force before the key went down.
    if (engine::Input::GetKey(engine::KeyCode::V)) SetSpeed(3 * maxRunSpeed);
    else if (engine::Input::GetKeyUp(engine::KeyCode::V)) SetSpeed(maxRunSpeed);
}

void PlayerStateMachine::PushBodies() {
    Vector3 here = transform()->position();
    // Runs every frame, so a body gets a new impulse for as long as it stays within reach. An
    // object with two colliders in the sphere is pushed once for each.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(here, kPushRadius, kDeadBodiesMask)) {
        auto* body = collider->GetComponent<engine::Rigidbody>();
        if (body == nullptr) continue;
        Vector3 away = collider->transform()->position() - here;
        float distance = glm::length(away);
        // An offset of (0.2, 0, 0) becomes (1, 0, 0), so distance does not change the strength of
        // the push. When the positions coincide the zero vector replaces a division by zero, and
        // the body gets no push.
        Vector3 direction = distance > 1e-5f ? away / distance : Vector3(0.0f);
        body->AddForce(direction * kPushImpulse, engine::ForceMode::Impulse);
    }
}

void PlayerStateMachine::AimButtonAction() {
    if (Refused()) return;
    auto* weapons = weaponCont.TryGet();
    KV_FAIL_IF(weapons == nullptr, , "the player has no weapon controller");
    if (weapons->FoundEnemyToStab()) weapons->StabEnemy();
}

void PlayerStateMachine::FrontMeleeAttack() {
    MeleeAttack(&AnimationController::AnimateFrontMeleeAttack, clips::kFrontStab);
}

void PlayerStateMachine::BackMeleeAttack() {
    MeleeAttack(&AnimationController::AnimateBackMeleeAttack, clips::kBackStab);
}

// The clip is used only for its length, so it must be the one that animate plays; otherwise the
// attack ends too early or too late.
void PlayerStateMachine::MeleeAttack(void (AnimationController::*animate)(), engine::Name clip) {
    if (Refused()) return;
    LockState();
    // Needs no null test: Refused() has already returned for a player without a motor.
    charMot->movement.velocity = Vector3(0.0f);
    SetMotorControl(false);
    // Hide first, then show. With the knife in hand both calls reach the same object, and the
    // reverse order would leave it hidden during the stab.
    ShowCurrentWeapon(false);
    if (auto* melee = MeleeWeaponObject()) melee->SetActive(true);
    if (auto* body = aniCont.TryGet()) (body->*animate)();
    Invoke(kEndMeleeAttacks, ClipLength(clip));
}

void PlayerStateMachine::EndMeleeAttacks() {
    ShowCurrentWeapon(true);
    auto* melee = MeleeWeaponObject();
    // The knife in hand is the melee weapon itself: keep it shown.
    if (melee != nullptr && melee != CurrentWeaponObject()) melee->SetActive(false);
    SetMotorControl(true);
    UnlockState();
}

void PlayerStateMachine::FireState() {
    if (Refused()) return;
    if (auto* weapons = weaponCont.TryGet()) weapons->Fire();
}

// Stricter than firing, which is allowed while aiming.
void PlayerStateMachine::WeaponSwitchState() {
    if (Refused() || aimed) return;
    if (auto* weapons = weaponCont.TryGet()) weapons->SwitchWeapon();
}

void PlayerStateMachine::TryToReload() {
    if (auto* weapon = CurrentWeaponObject())
        weapon->SendMessage(kCheckBullets, engine::SendMessageOptions::DontRequireReceiver);
}

void PlayerStateMachine::ReloadState() {
    if (Refused()) return;
    // No delayed call is scheduled here, so the lock stays until EndReloading runs. Motor control
    // is left on, and the player can walk while reloading.
    LockState();
    if (auto* weapon = CurrentWeaponObject())
        weapon->SendMessage(kReload, engine::SendMessageOptions::DontRequireReceiver);
    if (auto* body = aniCont.TryGet()) body->AnimateReloading();
}

void PlayerStateMachine::EndReloading() {
    if (auto* body = aniCont.TryGet()) body->EndReloading();
    UnlockState();
}

void PlayerStateMachine::ActionState() {
    auto* weapons = weaponCont.TryGet();
    KV_FAIL_IF(weapons == nullptr, , "the player has no weapon controller");
    const auto action = weapons->action;  // a copy: the action may rebind it
    // Tests the lock and aiming but not motor control, so this gate differs from Refused().
    if (!lockedState && !aimed) {
        // Picking up a weapon waits for the clip: the action itself runs in MidActionState. The
        // other two actions below run at once and take no lock here.
        if (action == &WeaponController::AddWeapon || action == &WeaponController::ReplaceWeapon) {
            LockState();
            SetMotorControl(false);
            if (auto* body = aniCont.TryGet()) body->AnimatePickUp();
            Invoke(kMidActionState, ClipLength(clips::kPickUp));
        } else if (action == &WeaponController::UseAction || action == &WeaponController::AimGrenade) {
            action();
        }
        return;
    }
    // While carrying, the button reaches only the pinned object.
    if (!weapons->allowSearching && action == &WeaponController::UseAction) action();
}

// Middle step of a pickup, with the lock and the motor still held from ActionState. The total is
// the clip's length plus 0.3 s: after a 1 s clip, control returns at 1.3 s.
void PlayerStateMachine::MidActionState() {
    if (auto* weapons = weaponCont.TryGet()) weapons->action();
    if (auto* body = aniCont.TryGet()) body->EndPickUp();
    Invoke(kEndActionState, 0.3f);
}

void PlayerStateMachine::EndActionState() {
    UnlockState();
    SetMotorControl(true);
}

void PlayerStateMachine::GrenadeDisaim() {
    // Refused while locked too: a throw in the middle of a level object's
    // action would hand motor control back before the object ends it.
    if (aimed || lockedState) return;
    LockState();
    SetMotorControl(false);
    if (auto* body = aniCont.TryGet()) body->AnimateGrenadeThrow();
    if (auto* weapons = weaponCont.TryGet()) weapons->ThrowGrenade();
    // Ends before the clip does: for a 1 s clip the call comes at 0.8 s, and the blend there fades
    // out the rest over 0.2 s.
    Invoke(kUnlockAfterGrenadeDisaim, 0.8f * ClipLength(clips::kThrowGrenade));
}

void PlayerStateMachine::UnlockAfterGrenadeDisaim() {
    if (auto* body = aniCont.TryGet(); body && body->thisAnimation)
        body->thisAnimation->Blend(clips::kThrowGrenade, 0.0f, 0.2f);
    SetMotorControl(true);
    UnlockState();
    // While the camera is locked, the speed limit, aimed and the body's movement state stay as
    // they are.
    if (!cameraIsLocked) FreeRun();
}

// Takes the lock without testing it first, and leaves motor control on, so the player can move
// while the clip plays.
void PlayerStateMachine::StartHealing() {
    ShowCurrentWeapon(false);
    LockState();
    if (auto* body = aniCont.TryGet()) body->HealAnimation();
    Invoke(kEndHealing, ClipLength(clips::kHealthpackInj));
}

void PlayerStateMachine::EndHealing() {
    ShowCurrentWeapon(true);
    UnlockState();
}

// Switches off input, motor control, animation control and weapons, then this component. Nothing
// here turns them on again.
void PlayerStateMachine::KillMain() {
    if (auto* input = joystick.TryGet()) input->SetEnabled(false);
    SetMotorControl(false);
    if (auto* body = aniCont.TryGet()) body->SetEnabled(false);
    if (auto* weapons = weaponCont.TryGet()) weapons->SetEnabled(false);
    SetEnabled(false);
}

// Disables only the motion component. The lock and the motor's control switch keep their values,
// so Refused() answers as before.
void PlayerStateMachine::DisablePlayerAndCameraControl() {
    if (auto* rig = motion.TryGet()) rig->SetEnabled(false);
}

// Calls are not counted: one enable undoes any number of disables.
void PlayerStateMachine::EnablePlayerAndCameraControl() {
    if (auto* rig = motion.TryGet()) rig->SetEnabled(true);
}

}  // namespace korvane
