#pragma once
// The level's input controller, on "_global" beside the interface. It turns
// touches, keys and the gamepad into the player's movement vector, camera
// vector and commands on the state machine and the weapon controller. One
// class split by concern:
//   orvik_gamepad.cpp          creation, start, the frame step, shared commands, button status
//   orvik_gamepad_touch.cpp    the on-screen stick, look pad and buttons
//   orvik_gamepad_keyboard.cpp the keyboard step
//   orvik_gamepad_pad.cpp      the gamepad and mouse steps, the controller's own profile layout
// Nothing of it runs while the pause menu is open or the HUD is hidden, but
// the gamepad reconnection watch.
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "interface/control_keys.h"
#include "interface/on_screen_elements.h"

namespace engine {
class Sprite;
class RectTransform;
}  // namespace engine

namespace korvane {

class InGameGUI;
class MotorMotionInput;
class PlayerStateMachine;
class WeaponController;

class OrvikGamepad : public engine::Component {
    KV_COMPONENT(OrvikGamepad, engine::Component)
public:
    static constexpr float kUnknownDpi = 300;
    static constexpr float kStickGain = 1.5f;
    static constexpr float kCentimetresPerInch = 2.54f;
    static constexpr float kLookEase = 30;  // the look pad eases to its target in about 1/30 s

    ControlKeys controlKeys;
    OnScreenElements screenElements;
    engine::Rect aimButtonRect, grenadeButtonRect, aimAreaRect, walkAreaRect, actionButtonAreaRect, weaponButtonRect,
        menuButtonRect, healthButtonRect, viewButtonRect;
    engine::Ref<engine::GameObject> currentPlayer;
    static engine::Ref<MotorMotionInput> motionInput;
    engine::Ref<WeaponController> weaponScript;
    engine::Ref<PlayerStateMachine> state;
    engine::Sprite* aimButtonAimTexture = nullptr;
    engine::Sprite* aimButtonStabTexture = nullptr;
    int lastAimButtonStatus = 10;  // 1 aim, 0 stab, 10 not yet set
    static engine::Vector2 joystickData;
    float cmToFullSpeed = 0.5f;
    float fullSpeedInPixels = 0;
    engine::Vector2 fingerStartPosition{0.0f};
    static bool inMovement;
    static int moveTouchId;
    static bool inTouchpad;
    static int aimTouchId;
    bool inAiming = false;
    bool touchTheScreen = false;
    bool changingWeapon = false;
    float weaponChangeSensivity = 0;
    engine::Vector2 direction{0.0f};
    float sensivity = 2;
    float viewSensivity = 2;
    float aimSensivity = 1;
    float oneDegreeInPixels = 1;
    static engine::Vector2 aimingData;
    bool switchingWeapon = false;
    bool gamepadAim = false;
    bool gamepadGren = false;
    bool inActionAiming = false;
    bool useGamepad = true;
    engine::Ref<engine::RectTransform> aimButtonHolder;
    float aimHolderDefaultPosX = 0;
    float aimHolderDefaultPosY = 0;
    bool canUseWeapon = true;
    engine::Ref<InGameGUI> mainGui;
    bool gamepadIsConnected = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Steps that a derived controller may replace.
    virtual void KeyBoardInput();
    virtual void MouseInput();
    virtual void OnScreenJoystick();
    virtual void ActionButtonStatus();
    virtual void GrenadeButtonStatus();
    virtual void HealAction();
    virtual void CheckBeforeAim();

    void SetViewSensitivity(float val);
    void SetAimingSensitivity(float val);
    void SetAimButtonOffsetX(float val);
    void SetAimButtonOffsetY(float val);
    void SetAimButtonScale(float newScale);
    void LoadButtonRects();
    void SetAimingData();
    static void StopJoystick();
    void TryToDisaim();
    void CommitAction();
    void AimButtonStatus();
    void RevealCurrentTouchButtons();
    void SwitchToAimButtons();
    void HideTouchButtons();
    void CalculateJoystickData(float x, float y);
    engine::Vector2 CalculateDelta(const engine::Touch& touch) const;
    void CalculateAimingData();
    static bool IsTouchInsideList(const engine::Vector2& point, const engine::Rect& rect);

    // Gamepad (orvik_gamepad_pad.cpp).
    void JoystickInput();
    void LoadConfigByName(const std::string& configName);
    void LoadGamepadConfig(std::string_view config);
    void ConfigGamepadButton(ControlMapping& button, std::string_view map);
    bool ButtonIsPressed(const ControlMapping& m) const;
    bool ButtonIsPressedDown(const ControlMapping& m) const;
    bool ButtonIsPressedDownAnyDir(const ControlMapping& m) const;

    static void ResetStatics();

private:
    // The player's three components are there; warns once when they are not.
    bool Connected() const;
    bool FirearmSelected() const;
    void TouchBegan(const engine::Touch& touch, const engine::Vector2& p);
    void TouchHeld(const engine::Touch& touch);
    // Ended, and a touch the platform cancels; only a real lift may reload.
    void TouchLifted(const engine::Touch& touch, const engine::Vector2& p, bool canReload);
    void EndAim();
    void StartGrenadeAim();
    void ThrowAimedGrenade();
};

}  // namespace korvane
