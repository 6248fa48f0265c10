#pragma once
// The player's action and lock hub. The state is four gates (`lockedState`,
// the motor's control switch, `aimed`, `semiLockedState`) and two
// current-action delegates: the static camera fly-to and the fall watcher.
// Timed actions end through delayed calls by name after their clip's length;
// those calls are never cancelled.
#include "core/timer.h"
#include "engine/anim/animation_clip.h"
#include "engine/math/types.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_motor.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/object.h"

namespace korvane {

class MotorMotionInput;
class AnimationController;
class WeaponController;
class InGameGUI;
class OrvikGamepad;
class PlayerDamageReciever;

class PlayerStateMachine : public engine::Component {
    KV_COMPONENT(PlayerStateMachine, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<PlayerStateMachine>;
    // The fly-to's states are static: there is one player camera.
    using StaticFunction = void (*)();

    engine::Ref<engine::CharacterController> charCont;
    engine::Ref<engine::CharacterMotor> charMot;
    engine::Ref<MotorMotionInput> motion;
    engine::Ref<AnimationController> aniCont;
    engine::Ref<WeaponController> weaponCont;
    engine::Ref<engine::GameObject> global;
    engine::Ref<InGameGUI> inGameGui;
    engine::Ref<OrvikGamepad> joystick;
    engine::Ref<PlayerDamageReciever> damage;
    static engine::Ref<PlayerStateMachine> stateMachine;
    bool updateExternalPosition = false;
    bool updateExternalRotation = false;
    engine::Ref<engine::Transform> externalTransform;
    bool lockPhysics = false;
    engine::Ref<engine::GameObject> externalCaller;
    bool aimed = false;
    bool lockedState = false;
    bool semiLockedState = false;
    float maxRunSpeed = 5;
    Timer rotationTimer;
    float rotationTime = 0;
    bool needRotation = false;
    engine::Quaternion rotationTarget{1, 0, 0, 0};
    static StaticFunction currentAction;
    VoidFunction currentAction2;  // bound to CheckForFalling at creation
    static Timer cameraTimer;
    static engine::Ref<engine::Transform> cameraDestObj;
    static float cameraTimeToMove;
    static float cameraTimeToHold;
    engine::AnimationCurve cameraMoveCurve;
    engine::RaycastHit fallHit;
    Timer fallTimer;
    float fallDamage = 0;
    engine::Vector3 fallPosition{0.0f};
    engine::Vector3 lastVelocity{0.0f};
    bool cameraIsLocked = false;
    bool triggerIsOn = true;

    void Awake() override;
    void Update() override;

    virtual void DebugSpeedUp();
    virtual void PushBodies();
    // Fall watcher states (player_state_machine_camera.cpp).
    virtual void CheckForFalling();
    virtual void CheckForPreFallTime();
    virtual void FallState();
    virtual void CheckRealFallTime();
    virtual void EndFallState(float idamage);
    virtual void UnlockingFall();
    virtual void FreeRun();
    // Commands of the input controller and the weapon code.
    virtual void AimButtonAction();
    virtual void FrontMeleeAttack();
    virtual void BackMeleeAttack();
    virtual void EndMeleeAttacks();
    virtual void RotateToOverTime(const engine::Quaternion& rot, float time);
    virtual void RotatingOvetTime();
    // Camera modes and aiming (player_state_machine_camera.cpp).
    virtual void AimCamera();
    virtual void CloseCameraMode();
    virtual void FarCameraMode();
    virtual void FPSMode();
    virtual void TPSMode();
    virtual void TriggerMode(bool val);
    virtual void ForceDisaim();
    virtual void CameraDisaim();
    virtual void GrenadeDisaim();
    virtual void UnlockAfterGrenadeDisaim();
    virtual void SetSpeed(float speed);
    virtual void TryToReload();
    virtual void ReloadState();
    virtual void EndReloading();
    virtual void ActionState();
    // External actions (player_state_machine_actions.cpp).
    virtual void ExternalAction(engine::AnimationClip* ani, float time, engine::GameObject* caller, bool hideWeapon);
    virtual void ExternalActionForced(engine::AnimationClip* ani, float time, engine::GameObject* caller,
                                      bool hideWeapon);
    virtual void ExternalAction(engine::AnimationClip* ani, float time, float fadeTime, engine::GameObject* caller,
                                bool hideWeapon);
    virtual void ExternalActionForced(engine::AnimationClip* ani, float time, float fadeTime,
                                      engine::GameObject* caller, bool hideWeapon);
    virtual void SendToEndAction();
    virtual void EndExternalAction(bool hideWeapon);
    virtual void PlaceRelativeExternal(engine::Transform* external, bool position, bool rotation);
    virtual void ExternalPositionChange();
    virtual void StopExternalPositionChange();
    virtual void FireState();
    virtual void WeaponSwitchState();
    virtual void LockState();
    virtual void UnlockState();
    virtual void KillMain();
    virtual void DisablePlayerAndCameraControl();
    virtual void EnablePlayerAndCameraControl();
    virtual void StartPickObject(engine::AnimationClip* aniclip);
    virtual void HoldObject();
    virtual void StartPutDownObject(engine::AnimationClip* aniclip);
    virtual void ReleaseObject();
    virtual void StartHealing();
    virtual void EndHealing();

    static void Wait() {}
    static void MoveCameraTo(engine::Transform* destination, float timeToMove, float timeToHold);
    static void MovingCamera();
    static void CameraWait();
    static void CameraBack();

    // For logs and tests: the fly-to state's method name, or "?" for an unknown one.
    static const char* StateName(StaticFunction state);

    // Motor control: the character motor's control switch.
    bool MotorControl() const;
    void SetMotorControl(bool on);

private:
    void MidActionState();
    void EndActionState();

    void MeleeAttack(void (AnimationController::*animate)(), engine::Name clip);
    void StartExternalAction(engine::AnimationClip* ani, float time, float fadeTime, engine::GameObject* caller,
                             bool hideWeapon);
    bool Refused() const { return lockedState || !MotorControl(); }
    // The current weapon's and the melee weapon's objects; none (logged) when the slot is empty.
    engine::GameObject* CurrentWeaponObject() const;
    engine::GameObject* MeleeWeaponObject() const;
    void ShowCurrentWeapon(bool show) const;
    float ClipLength(engine::Name state) const;
    bool GroundWithin(float rayLength);
    float VerticalVelocity() const;
    void FlyCamera(engine::Transform* from, engine::Transform* to);
};

}  // namespace korvane
