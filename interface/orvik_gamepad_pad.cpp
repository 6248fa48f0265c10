// The gamepad step, the mouse step, and the controller's own profile layout.
#include <fmt/format.h>

#include "core/global.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/resources/text_resources.h"
#include "interface/gamepad_helper.h"
#include "interface/in_game_gui.h"
#include "interface/orvik_gamepad.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

using engine::Input;

namespace {
constexpr float kStickDegreesPerFrame = 2;
constexpr float kMouseDegrees = 3;

// A profile without a stick axis leaves that axis still.
float Axis(const std::string& name) { return name.empty() ? 0.0f : Input::GetAxis(name); }
}  // namespace

void OrvikGamepad::JoystickInput() {
    // A fixed amount per frame, not per second.
    engine::Vector3& camera = motionInput->cameraVector;
    camera.x += Axis(GamepadHelper::rStickX) * sensivity * kStickDegreesPerFrame;
    camera.y += Axis(GamepadHelper::rStickY) * sensivity * kStickDegreesPerFrame;
    camera.z = 0;

    if (GamepadHelper::PressedDownA()) CommitAction();
    if (GamepadHelper::PressedDownX()) state->TryToReload();
    if (GamepadHelper::PressedDownB()) HealAction();
    if (GamepadHelper::PressedDownR3()) {
        if (auto* gui = Global::gameGUI.TryGet()) gui->TurnFPSMode();
        else engine::Log::WarningOnce("the view button finds no interface");
    }
    if (GamepadHelper::PressedRt()) {
        if (!state->aimed || inActionAiming) CheckBeforeAim();
        else state->FireState();
    }

    if (FirearmSelected() && !inActionAiming && GamepadHelper::PressedLt()) {
        if (auto* image = screenElements.aimButton.TryGet()) image->SetColor({1, 1, 1, 0});
        inAiming = true;
        sensivity = aimSensivity;
        state->AimCamera();
        state->weaponCont->AimWeapon();
        gamepadAim = true;
    }
    if (!GamepadHelper::PressedLt() && gamepadAim) {
        inAiming = false;
        sensivity = viewSensivity;
        state->CameraDisaim();
        gamepadAim = false;
    }

    if (GamepadHelper::PressedRb() && !inAiming && !state->semiLockedState && state->weaponCont->grenades >= 1) {
        gamepadGren = true;
        StartGrenadeAim();
    }
    if (!GamepadHelper::PressedRb() && inActionAiming && !inTouchpad && gamepadGren) {
        ThrowAimedGrenade();
        gamepadGren = false;
    }

    // One switch per push of a held d-pad.
    const bool dPad = GamepadHelper::DPadXanyDir();
    if (dPad && !switchingWeapon) {
        state->WeaponSwitchState();
        switchingWeapon = true;
    }
    if (!dPad) switchingWeapon = false;
}

void OrvikGamepad::MouseInput() {
    engine::Vector3& camera = motionInput->cameraVector;
    camera.x += Input::GetAxis("Mouse X") * sensivity * kMouseDegrees;
    camera.y += Input::GetAxis("Mouse Y") * sensivity * -kMouseDegrees;
    camera.z = 0;
    if (Input::GetMouseButton(0)) {
        if (!state->aimed || inActionAiming) CheckBeforeAim();
        else state->FireState();
    }
    if (Input::GetMouseButton(1) && FirearmSelected() && !inActionAiming) {
        inAiming = true;
        state->AimCamera();
        state->weaponCont->AimWeapon();
    }
    if (Input::GetMouseButtonUp(1)) {
        inAiming = false;
        state->CameraDisaim();
    }
}

void OrvikGamepad::LoadConfigByName(const std::string& configName) {
    if (configName.empty() || configName == "Generic") return;
    const std::string resource = GamepadHelper::kProfileFolder + configName;
    const auto text = engine::LoadText(resource);
    if (!text) {
        engine::Log::Warning(fmt::format("gamepad profile \"{}\" not found", resource));
        return;
    }
    LoadGamepadConfig(*text);
}

void OrvikGamepad::LoadGamepadConfig(std::string_view config) {
    const auto fields = engine::Split(config, ':');
    ControlMapping* buttons[] = {&controlKeys.healButton,         &controlKeys.menuKey,
                                 &controlKeys.resetView,          &controlKeys.changeWeaponNext,
                                 &controlKeys.reloadWeaponButton, &controlKeys.aimButton,
                                 &controlKeys.shootButton,        &controlKeys.grenadeButton,
                                 &controlKeys.useButton};
    constexpr size_t kButtons = std::size(buttons);
    constexpr size_t kAimHorizontalField = 10;
    constexpr size_t kAimVerticalField = 11;
    KV_WARN_IF(fields.size() <= kAimVerticalField,
               "gamepad profile of {} fields of {}: the missing ones are left as they are", fields.size(),
               kAimVerticalField + 1);
    for (size_t i = 0; i < kButtons && i < fields.size(); ++i) ConfigGamepadButton(*buttons[i], fields[i]);
    if (fields.size() > kAimHorizontalField) controlKeys.aimHorizontal = fields[kAimHorizontalField];
    if (fields.size() > kAimVerticalField) controlKeys.aimVertical = fields[kAimVerticalField];
}

void OrvikGamepad::ConfigGamepadButton(ControlMapping& button, std::string_view map) {
    GamepadHelper::ConfigGamepadButton(button, map);
}

bool OrvikGamepad::ButtonIsPressed(const ControlMapping& m) const { return GamepadHelper::MappingHeld(m); }

bool OrvikGamepad::ButtonIsPressedDown(const ControlMapping& m) const { return GamepadHelper::MappingDown(m); }

bool OrvikGamepad::ButtonIsPressedDownAnyDir(const ControlMapping& m) const {
    return GamepadHelper::ButtonIsPressedDownAnyDir(m);
}

}  // namespace korvane
