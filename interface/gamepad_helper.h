#pragma once
// The connected gamepad: which pad it is, its profile (pad buttons to the
// platform's joystick buttons or named axes), its button glyphs, and for each
// pad button whether it is held, went down or went up in this frame. Every
// member is static and lasts the run: a profile loaded in one level stays
// loaded in the next.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interface/control_mapping.h"

namespace engine {
class Sprite;
}

namespace korvane {

class GamepadHelper {
public:
    static constexpr float kAxisPressed = 0.3f;
    static constexpr const char* kProfileFolder = "Settings/GamepadProfiles/";
    static constexpr const char* kProfileName = "XboxAndroid";
    static constexpr const char* kNoPadYet = "start";  // matches no pad, so the first one counts as new

    static std::string currentConfigName;
    static std::vector<std::string> currentMapping;
    static std::optional<std::string> currentGamepadConnected;  // none: no joystick listed
    static std::string gamepadType;                             // "XBOX", "PS" or "Generic"
    static ControlMapping a, b, x, y, start, select, l3, r3, lb, rb, rt, lt, dPadX;
    static std::string rStickX, rStickY;
    static engine::Sprite* aIcon;
    static engine::Sprite* bIcon;
    static engine::Sprite* xIcon;
    static engine::Sprite* yIcon;
    static engine::Sprite* ltIcon;
    static engine::Sprite* rtIcon;

    static void CheckForReconnection();
    static void ReloadConfig();
    // The profile's fields, or none while no pad is connected.
    static std::optional<std::vector<std::string>> GetCurrentMapping();
    static void LoadGamepadSprites();
    // One "flag*value" field onto a mapping; a malformed one leaves it empty, with a warning.
    static void ConfigGamepadButton(ControlMapping& button, std::string_view map);

    // "Pad is connected" tests on a mapping.
    static bool GamepadPressed(const ControlMapping& m);
    static bool GamepadPressedDown(const ControlMapping& m);
    static bool GamepadPressedUp(const ControlMapping& m);
    // Without a connection test; an axis counts in either direction.
    static bool ButtonIsPressedDownAnyDir(const ControlMapping& m);
    static bool DPadXanyDir();

    // Mapping tests without a connection test, shared with the input
    // controller's own records.
    static bool MappingHeld(const ControlMapping& m);
    static bool MappingDown(const ControlMapping& m);

#define KV_PAD_BUTTON(Name, mapping)                                        \
    static bool Pressed##Name() { return GamepadPressed(mapping); }         \
    static bool PressedDown##Name() { return GamepadPressedDown(mapping); } \
    static bool PressedUp##Name() { return GamepadPressedUp(mapping); }
    KV_PAD_BUTTON(A, a)
    KV_PAD_BUTTON(B, b)
    KV_PAD_BUTTON(X, x)
    KV_PAD_BUTTON(Y, y)
    KV_PAD_BUTTON(Start, start)
    KV_PAD_BUTTON(Select, select)
    KV_PAD_BUTTON(L3, l3)
    KV_PAD_BUTTON(R3, r3)
    KV_PAD_BUTTON(Lb, lb)
    KV_PAD_BUTTON(Rb, rb)
    KV_PAD_BUTTON(Rt, rt)
    KV_PAD_BUTTON(Lt, lt)
#undef KV_PAD_BUTTON

    static void ResetStatics();

private:
    static bool Connected() { return currentGamepadConnected.has_value(); }
};

}  // namespace korvane
