/*
 * Sets up the player's controls and polls them each frame. Awake reads the settings and finds the
 * player's components, Start clears the stick and measures the screen, and Update polls the inputs
 * once its checks have passed. Touch state is static, so it is shared by all instances and must be
 * reset explicitly. aimingData mirrors the camera vector and is written back to it while the
 * screen is touched, so code that turns the camera another way must refresh it. The touch zones
 * are cached rectangles, to be reloaded whenever a widget moves or changes size.
 */
#include "interface/orvik_gamepad.h"

#include "core/level_control.h"
#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/math/rect.h"
#include "engine/render/screen.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "interface/gamepad_helper.h"
#include "interface/in_game_gui.h"
#include "interface/interface_messages.h"
#include "interface/resize_rect.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

using engine::Prefs;
using engine::Vector2;
using engine::Vector3;

namespace {
const StaticsReset kStatics{&OrvikGamepad::ResetStatics, StaticsLife::Run};

constexpr engine::Color kOpaque{1, 1, 1, 1};
constexpr engine::PrefType kFloat = engine::PrefType::Float;
constexpr engine::Color kTransparent{1, 1, 1, 0};

// The zone of one control: its widget's screen rectangle, or nothing to touch.
engine::Rect Zone(const ControlMapping& control) {
    const auto* widget = control.buttonRect.TryGet();
    return widget ? ResizeRect::RectTransformToScreenSpace(*widget) : engine::Rect{};
}
}  // namespace

KV_REGISTER(OrvikGamepad) {
    t.Field("controlKeys", &OrvikGamepad::controlKeys)
        .Field("screenElements", &OrvikGamepad::screenElements)
        .Field("aimButtonAimTexture", &OrvikGamepad::aimButtonAimTexture)
        .Field("aimButtonStabTexture", &OrvikGamepad::aimButtonStabTexture)
        .Field("cmToFullSpeed", &OrvikGamepad::cmToFullSpeed)
        .Field("viewSensivity", &OrvikGamepad::viewSensivity)
        .Field("aimSensivity", &OrvikGamepad::aimSensivity)
        .Field("aimButtonHolder", &OrvikGamepad::aimButtonHolder)
        .Field("inActionAiming", &OrvikGamepad::inActionAiming)
        .Field("gamepadIsConnected", &OrvikGamepad::gamepadIsConnected)
        .Method(interface_messages::kSetViewSensitivity, &OrvikGamepad::SetViewSensitivity)
        .Method(interface_messages::kSetAimingSensitivity, &OrvikGamepad::SetAimingSensitivity)
        .Method(interface_messages::kSetAimButtonOffsetX, &OrvikGamepad::SetAimButtonOffsetX)
        .Method(interface_messages::kSetAimButtonOffsetY, &OrvikGamepad::SetAimButtonOffsetY)
        .Method(interface_messages::kSetAimButtonScale, &OrvikGamepad::SetAimButtonScale)
        .Method(interface_messages::kRevealCurrentTouchButtons, &OrvikGamepad::RevealCurrentTouchButtons)
        .Method(interface_messages::kHideTouchButtons, &OrvikGamepad::HideTouchButtons);
}

engine::Ref<MotorMotionInput> OrvikGamepad::motionInput;
Vector2 OrvikGamepad::joystickData{0.0f};
bool OrvikGamepad::inMovement = false;
// -1 means that no finger holds the control; aimTouchId follows the same rule.
int OrvikGamepad::moveTouchId = -1;
bool OrvikGamepad::inTouchpad = false;
int OrvikGamepad::aimTouchId = -1;
Vector2 OrvikGamepad::aimingData{0.0f};

// Repeats the initial values above; a new static needs a line in both places.
void OrvikGamepad::ResetStatics() {
    motionInput = nullptr;
    joystickData = Vector2(0.0f);
    inMovement = false;
    moveTouchId = -1;
    inTouchpad = false;
    aimTouchId = -1;
    aimingData = Vector2(0.0f);
}

void OrvikGamepad::Awake() {
    LoadButtonRects();
    // A stored value replaces the one set in the scene, which stays in force while the key is
    // missing.
    if (Prefs::HasKey("LookSens", kFloat)) viewSensivity = Prefs::GetFloat("LookSens", viewSensivity);
    if (Prefs::HasKey("AimSens", kFloat)) aimSensivity = Prefs::GetFloat("AimSens", aimSensivity);
    sensivity = viewSensivity;
    // On "_global" beside the interface; a controller placed below it finds the same one.
    mainGui = GetComponentInParent<InGameGUI>();
    KV_WARN_IF(!mainGui, "the input controller has no interface beside it: it reads no input");
    // Whole pixels: 1080 wide gives 10.
    const int swipePixels = engine::Screen::width() / 100;
    weaponChangeSensivity = static_cast<float>(swipePixels);
    // The resting position is remembered because the offset setters add to it, not to the current
    // position. Moving a slider repeatedly therefore doesn't pile up offsets.
    if (const auto* holder = aimButtonHolder.TryGet()) {
        aimHolderDefaultPosX = holder->anchoredPosition().x;
        aimHolderDefaultPosY = holder->anchoredPosition().y;
    }
    if (Prefs::HasKey("GamepadProfile", engine::PrefType::String)) LoadConfigByName(Prefs::GetString("GamepadProfile"));

    currentPlayer = engine::GameObject::Find("Player");
    if (auto* player = currentPlayer.TryGet()) {
        motionInput = player->GetComponent<MotorMotionInput>();
        weaponScript = player->GetComponent<WeaponController>();
        state = player->GetComponent<PlayerStateMachine>();
        // Seeded from the camera, so that the first touch goes on from the present view instead of
        // snapping to zero.
        if (auto* motion = motionInput.TryGet()) aimingData = Vector2(motion->cameraVector.x, motion->cameraVector.y);
    } else {
        engine::Log::Warning("the input controller finds no \"Player\": it reads no input");
    }

    // Three cases: with no stored choice the gamepad is allowed and counts as connected if any
    // joystick is listed; with 1 it is allowed and gamepadIsConnected keeps its value; any other
    // number turns both off.
    if (!Prefs::HasKey("UseGP", engine::PrefType::Int)) {
        useGamepad = true;
        gamepadIsConnected = !engine::Input::GetJoystickNames().empty();
    } else if (Prefs::GetInt("UseGP", 0) == 1) {
        useGamepad = true;
    } else {
        useGamepad = false;
        gamepadIsConnected = false;
    }
}

void OrvikGamepad::Start() {
    GamepadHelper::ReloadConfig();
    StopJoystick();
    // The camera takes the player's facing first, and aimingData is read back afterwards; the
    // other way round, the first touch would restore the old view.
    if (auto* motion = motionInput.TryGet(); motion && currentPlayer) {
        motion->SetCameraRotation(currentPlayer->transform()->rotation());
        aimingData = Vector2(motion->cameraVector.x, motion->cameraVector.y);
    }
    // These setters need the resting position that Awake recorded.
    if (Prefs::HasKey("aimOffsetX", kFloat)) SetAimButtonOffsetX(Prefs::GetFloat("aimOffsetX"));
    if (Prefs::HasKey("aimOffsetY", kFloat)) SetAimButtonOffsetY(Prefs::GetFloat("aimOffsetY"));
    if (Prefs::HasKey("aimScale", kFloat)) {
        const float scale = Prefs::GetFloat("aimScale", 1);
        if (auto* holder = aimButtonHolder.TryGet()) holder->transform()->SetLocalScale(Vector3(scale, scale, 1));
        LoadButtonRects();
    }
    // Reloaded once the stored offsets and scale are applied, so the touch zones match what is on
    // the screen.
    LoadButtonRects();
    float dpi = engine::Screen::dpi();
    // A density of 0 would make the full-speed distance 0, so a fixed one stands in for it.
    if (dpi == 0) dpi = kUnknownDpi;
    // Turns a finger's travel in centimetres into pixels: 1 cm at 254 dpi gives 254 / 2.54 = 100
    // pixels.
    fullSpeedInPixels = cmToFullSpeed * dpi / kCentimetresPerInch;
    // The screen's width stands for a full turn: 1080 pixels give 3 pixels a degree.
    oneDegreeInPixels = static_cast<float>(engine::Screen::width()) / 360.0f;
}

// Reconnection is checked even while paused; all other input stops at the first check that fails.
void OrvikGamepad::Update() {
    GamepadHelper::CheckForReconnection();
    if (!mainGui) return;
    if (mainGui->pauseStatus) return;
    const auto* root = LevelControl::guiHolder.TryGet();
    if (!root) {
        engine::Log::WarningOnce("the input controller finds no interface root: it reads no input");
        return;
    }
    // Connected guards everything below: the button methods use state, weaponScript and
    // motionInput without testing them again.
    if (!root->gameObject()->activeInHierarchy() || !Connected()) return;
    KeyBoardInput();
    AimButtonStatus();
    ActionButtonStatus();
    GrenadeButtonStatus();
    OnScreenJoystick();
    // Comes after the touch handling and only while the screen is touched, so an idle aimingData
    // doesn't overwrite a camera turned by something else.
    if (touchTheScreen && motionInput->enabled()) motionInput->cameraVector = Vector3(aimingData.x, aimingData.y, 0);
    if (useGamepad) JoystickInput();
}

// Also checks the state machine's own weaponCont, which the action methods follow directly. The
// warning is given once, as this runs every frame.
bool OrvikGamepad::Connected() const {
    if (state && weaponScript && motionInput && state->weaponCont) return true;
    engine::Log::WarningOnce("the input controller misses the player's state machine, weapons or motion: no input");
    return false;
}

// The selected weapon's kind is told by which method aimAction points to. Call it only after
// Connected has passed.
bool OrvikGamepad::FirearmSelected() const { return state->weaponCont->aimAction == &WeaponController::AimWeapon; }

void OrvikGamepad::SetViewSensitivity(float val) {
    viewSensivity = val;
    Prefs::SetFloat("LookSens", val);
    // Takes effect at once, whereas the aiming setter below leaves the sensivity in use as it is.
    sensivity = viewSensivity;
}

void OrvikGamepad::SetAimingSensitivity(float val) {
    aimSensivity = val;
    Prefs::SetFloat("AimSens", val);
}

void OrvikGamepad::SetAimButtonOffsetX(float val) {
    if (auto* holder = aimButtonHolder.TryGet()) {
        // `val` is a share of the screen's width: from a resting 200 on a 1080 screen, 0.1 gives
        // 200 + 108 = 308.
        const float x = aimHolderDefaultPosX + static_cast<float>(engine::Screen::width()) * val;
        holder->SetAnchoredPosition(Vector2(x, holder->anchoredPosition().y));
    }
    LoadButtonRects();
}

void OrvikGamepad::SetAimButtonOffsetY(float val) {
    // Scaled by the width as well, so the offset keeps its proportion to the X one.
    if (auto* holder = aimButtonHolder.TryGet()) {
        const float y = aimHolderDefaultPosY + static_cast<float>(engine::Screen::width()) * val;
        holder->SetAnchoredPosition(Vector2(holder->anchoredPosition().x, y));
    }
    LoadButtonRects();
}

// Applies the scale without storing it; Start reads the stored one from "aimScale".
void OrvikGamepad::SetAimButtonScale(float newScale) {
    if (auto* holder = aimButtonHolder.TryGet()) holder->transform()->SetLocalScale(Vector3(newScale, newScale, 1));
    LoadButtonRects();
}

// Takes a snapshot of the widgets' screen rectangles. It doesn't follow them, which is why each
// setter that moves or scales the aim button ends with this call.
void OrvikGamepad::LoadButtonRects() {
    aimButtonRect = Zone(controlKeys.aimButton);
    actionButtonAreaRect = Zone(controlKeys.useButtonArea);
    aimAreaRect = Zone(controlKeys.aimArea);
    walkAreaRect = Zone(controlKeys.walkArea);
    weaponButtonRect = Zone(controlKeys.reloadWeaponButton);
    menuButtonRect = Zone(controlKeys.menuKey);
    healthButtonRect = Zone(controlKeys.healButton);
    grenadeButtonRect = Zone(controlKeys.grenadeButton);
    viewButtonRect = Zone(controlKeys.viewKey);
}

// Call it after the camera has been turned by other means; otherwise the next touch writes the old
// direction back.
void OrvikGamepad::SetAimingData() {
    if (const auto* motion = motionInput.TryGet()) aimingData = Vector2(motion->cameraVector.x, motion->cameraVector.y);
}

// Stops the movement and forgets both fingers, but keeps the view: aimingData is taken from the
// camera, not zeroed. A touch still held down has to be picked up anew.
void OrvikGamepad::StopJoystick() {
    joystickData = Vector2(0.0f);
    if (auto* motion = motionInput.TryGet()) {
        motion->movementVector = Vector3(0.0f);
        aimingData = Vector2(motion->cameraVector.x, motion->cameraVector.y);
    }
    aimTouchId = -1;
    inTouchpad = false;
    moveTouchId = -1;
    inMovement = false;
}

// Does nothing unless aiming, so it can be called repeatedly. Releasing the trigger keeps a shot
// in progress from going on after the aim is dropped.
void OrvikGamepad::TryToDisaim() {
    if (!inAiming) return;
    inAiming = false;
    sensivity = viewSensivity;
    if (auto* machine = state.TryGet()) machine->CameraDisaim();
    if (auto* weapons = weaponScript.TryGet()) weapons->trigger = false;
}

// Ignored during either kind of aiming. It uses state and weaponCont unchecked, so it relies on
// Connected.
void OrvikGamepad::CommitAction() {
    if (inAiming || inActionAiming) return;
    // Nothing is used while a grenade is held ready.
    if (state->weaponCont->action == &WeaponController::AimGrenade) return;
    state->ActionState();
}

void OrvikGamepad::HealAction() { state->weaponCont->UseHealthPack(); }

void OrvikGamepad::CheckBeforeAim() { state->AimButtonAction(); }

void OrvikGamepad::AimButtonStatus() {
    auto* image = screenElements.aimButton.TryGet();
    if (!image) return;
    if (state->semiLockedState || state->lockedState) {
        image->SetEnabled(false);
        return;
    }
    // Weapon 0 alone offers nothing to aim, so the button then shows only while there is an enemy
    // to stab.
    image->SetEnabled(weaponScript->FoundEnemyToStab() || weaponScript->currentWeapon != 0);
    // The picture is written only when it changes.
    if (weaponScript->FoundEnemyToStab()) {
        // 0 stands for the stab picture and 1 for the aim picture.
        if (lastAimButtonStatus != 0) {
            image->SetEnabled(true);
            image->SetSprite(aimButtonStabTexture);
            lastAimButtonStatus = 0;
        }
    } else if (lastAimButtonStatus != 1) {
        image->SetSprite(aimButtonAimTexture);
        image->SetEnabled(true);
        lastAimButtonStatus = 1;
    }
}

void OrvikGamepad::ActionButtonStatus() {
    if (auto* image = screenElements.actionButton.TryGet()) image->SetEnabled(weaponScript->actionButtonIsActive);
}

void OrvikGamepad::GrenadeButtonStatus() {
    auto* image = screenElements.grenadeButton.TryGet();
    if (!image) return;
    image->SetEnabled(!state->semiLockedState && weaponScript->grenades > 0);
}

void OrvikGamepad::RevealCurrentTouchButtons() { SwitchToAimButtons(); }

// Works on the colour alone, while AimButtonStatus switches the image on and off, so the button is
// seen only when both allow it. Without a gamepad and with canUseWeapon false, the colour stays as
// it was.
void OrvikGamepad::SwitchToAimButtons() {
    auto* image = screenElements.aimButton.TryGet();
    if (!image) return;
    if (gamepadIsConnected) image->SetColor(kTransparent);
    else if (canUseWeapon) image->SetColor(kOpaque);
}

void OrvikGamepad::HideTouchButtons() {
    if (auto* image = screenElements.aimButton.TryGet()) image->SetColor(kTransparent);
}

// Tests a single rectangle; the point must be in the same screen pixels as the zones.
bool OrvikGamepad::IsTouchInsideList(const Vector2& point, const engine::Rect& rect) {
    return engine::Contains(rect, point);
}

}  // namespace korvane
