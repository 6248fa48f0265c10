// The keyboard step. It also hands the on-screen stick to the motion, so it
// runs on every device.
#include "core/global.h"
#include "engine/base/log.h"
#include "interface/in_game_gui.h"
#include "interface/orvik_gamepad.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

using engine::Input;

void OrvikGamepad::KeyBoardInput() {
    motionInput->movementVector =
        engine::Vector3(Input::GetAxis("Horizontal") + joystickData.x, Input::GetAxis("Vertical") + joystickData.y, 0);
    if (Input::GetKeyDown(controlKeys.useButton.keyboardKey)) CommitAction();
    const engine::KeyCode grenade = controlKeys.grenadeButton.keyboardKey;
    if (Input::GetKey(grenade) && !inAiming && !state->semiLockedState && state->weaponCont->grenades >= 1)
        StartGrenadeAim();
    if (Input::GetKeyUp(grenade) && inActionAiming && !inTouchpad && !inAiming) ThrowAimedGrenade();
    if (Input::GetKeyDown(controlKeys.reloadWeaponButton.keyboardKey)) state->TryToReload();
    if (Input::GetKeyDown(controlKeys.changeWeaponNext.keyboardKey)) state->WeaponSwitchState();
    if (Input::GetKeyDown(controlKeys.healButton.keyboardKey)) HealAction();
    if (Input::GetKeyDown(controlKeys.viewKey.keyboardKey)) {
        if (auto* gui = Global::gameGUI.TryGet()) gui->TurnFPSMode();
        else engine::Log::WarningOnce("the view key finds no interface");
    }
}

}  // namespace korvane
