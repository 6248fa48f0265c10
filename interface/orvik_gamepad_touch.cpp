// The on-screen controls: a movement stick whose centre is wherever its
// finger touched down, a look pad that also carries the aim and grenade
// buttons, the action, view, menu and health buttons, and the weapon button
// (a swipe switches, a tap reloads).
#include <algorithm>
#include <cmath>

#include "core/global.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/rect.h"
#include "interface/in_game_gui.h"
#include "interface/orvik_gamepad.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

using engine::Contains;
using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

void OrvikGamepad::OnScreenJoystick() {
    if (!inAiming && !inActionAiming) motionInput->GetFar();
    if (Input::touchCount() == 0) {
        touchTheScreen = false;
        return;
    }
    touchTheScreen = true;
    // The count is read again after each touch, as a command may change the frame's input.
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        const Vector2 p = touch.position;
        switch (touch.phase) {
            case TouchPhase::Began: TouchBegan(touch, p); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: TouchHeld(touch); break;
            case TouchPhase::Ended: TouchLifted(touch, p, true); break;
            // A cancelled finger must not keep walking or aiming until the level restarts.
            case TouchPhase::Canceled: TouchLifted(touch, p, false); break;
        }
    }
}

void OrvikGamepad::TouchBegan(const Touch& touch, const Vector2& p) {
    if (Contains(actionButtonAreaRect, p)) CommitAction();
    if (Contains(viewButtonRect, p)) {
        if (auto* gui = Global::gameGUI.TryGet()) gui->TurnFPSMode();
        else engine::Log::WarningOnce("the view button finds no interface");
    }
    if (Contains(menuButtonRect, p)) mainGui->OpenMenu();
    if (Contains(healthButtonRect, p)) HealAction();

    if (Contains(weaponButtonRect, p)) {
        changingWeapon = true;
    } else if (Contains(walkAreaRect, p) && !inMovement) {
        inMovement = true;
        moveTouchId = touch.fingerId;
        fingerStartPosition = p;
    } else if (Contains(aimAreaRect, p) && !inTouchpad) {
        inTouchpad = true;
        aimTouchId = touch.fingerId;
        if (Contains(aimButtonRect, p)) {
            CheckBeforeAim();
            if (FirearmSelected()) {
                inAiming = true;
                weaponScript->trigger = true;
                sensivity = aimSensivity;
            }
        } else if (Contains(grenadeButtonRect, p)) {
            if (state->weaponCont->grenades >= 1 && !state->semiLockedState) StartGrenadeAim();
        }
    }
}

void OrvikGamepad::TouchHeld(const Touch& touch) {
    if (inMovement && touch.fingerId == moveTouchId) {
        CalculateJoystickData(touch.position.x, touch.position.y);
    } else if (inTouchpad && touch.fingerId == aimTouchId) {
        direction = CalculateDelta(touch);
        CalculateAimingData();
        // Renewed while the finger stays down, a still one included.
        if (inAiming) {
            state->AimCamera();
            state->weaponCont->AimWeapon();
        } else if (inActionAiming) {
            state->AimCamera();
            state->weaponCont->AimGrenade();
        }
    }
    if (changingWeapon && std::fabs(CalculateDelta(touch).x) > weaponChangeSensivity) {
        state->WeaponSwitchState();
        changingWeapon = false;
    }
}

void OrvikGamepad::TouchLifted(const Touch& touch, const Vector2& p, bool canReload) {
    // Any finger lifting ends a pending swipe.
    changingWeapon = false;
    if (touch.fingerId == moveTouchId) {
        joystickData = Vector2(0.0f);
        moveTouchId = -1;
        inMovement = false;
    } else if (canReload && Contains(weaponButtonRect, p) && !inTouchpad) {
        state->TryToReload();
    } else if (touch.fingerId == aimTouchId) {
        aimTouchId = -1;
        inTouchpad = false;
        if (inAiming) TryToDisaim();
        else if (inActionAiming) ThrowAimedGrenade();
    }
}

void OrvikGamepad::StartGrenadeAim() {
    state->AimCamera();
    state->weaponCont->AimGrenade();
    inActionAiming = true;
}

void OrvikGamepad::ThrowAimedGrenade() {
    inActionAiming = false;
    state->CameraDisaim();
    state->GrenadeDisaim();
}

void OrvikGamepad::CalculateJoystickData(float x, float y) {
    if (const auto* health = state->damage.TryGet(); health && health->dead) {
        joystickData = Vector2(0.0f);
        return;
    }
    // Not clamped: the motor saturates the input later.
    joystickData = Vector2((x - fingerStartPosition.x) / fullSpeedInPixels * kStickGain,
                           (y - fingerStartPosition.y) / fullSpeedInPixels * kStickGain);
}

Vector2 OrvikGamepad::CalculateDelta(const Touch& touch) const {
    float r = engine::Time::deltaTime() / touch.deltaTime;
    if (!std::isfinite(r)) r = 1;
    return touch.deltaPosition * r;
}

void OrvikGamepad::CalculateAimingData() {
    const engine::Vector3& camera = motionInput->cameraVector;
    const float k = oneDegreeInPixels / sensivity;
    const Vector2 target(camera.x + direction.x / k, camera.y - direction.y / k);
    const float t = std::clamp(engine::Time::deltaTime() * kLookEase, 0.0f, 1.0f);
    aimingData = Vector2(camera.x, camera.y) + (target - Vector2(camera.x, camera.y)) * t;
}

}  // namespace korvane
