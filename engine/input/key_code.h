#pragma once
// Keys, mouse buttons and gamepad buttons as one set of codes.
#include <cstdint>
#include <string_view>

namespace engine {

enum class KeyCode : uint16_t {
    None = 0,
    Backspace, Delete, Tab, Clear, Return, Pause, Escape, Space,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadEquals,
    UpArrow, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Exclaim, DoubleQuote, Hash, Dollar, Ampersand, Quote, LeftParen, RightParen, Asterisk, Plus,
    Comma, Minus, Period, Slash, Colon, Semicolon, Less, Equals, Greater, Question, At,
    LeftBracket, Backslash, RightBracket, Caret, Underscore, BackQuote,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Numlock, CapsLock, ScrollLock, RightShift, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
    JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
    JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// Accepts the code's own name ("JoystickButton0", "Space", "Escape", "A") and
// the key names of the input system ("joystick button 0", "space", "escape",
// "a", "left shift", "[1]", "up"); letters of either form in any case. An
// unknown name (or "") gives KeyCode::None.
KeyCode ParseKeyCode(std::string_view name);
// The code's own name: "JoystickButton0"; "None" for None and for bad values.
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
