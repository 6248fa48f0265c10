/*
 * Maps key names to KeyCode values and back through one set of tables. GetTables builds them on
 * first use, from a fixed list of names and from loops over the numbered and lettered keys; after
 * that they are only read. ParseKeyCode tries up to four maps in turn, and KeyCodeName indexes an
 * array by the code. A new code needs an entry in the list or a loop, or it can't be parsed and
 * its name reads "None".
 */
#include "engine/input/key_code.h"

#include <array>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

// One key with its two spellings: KeyCodeName gives back codeName, while inputName serves parsing
// only.
struct KeyNames {
    KeyCode code;
    const char* codeName;
    const char* inputName;
};

// Keys whose names follow no count; the digit, letter, F, mouse and joystick keys are added in
// Tables(). "enter" belongs to KeypadEnter, while the Return key is "return".
constexpr KeyNames kFixedNames[] = {
    {KeyCode::Backspace, "Backspace", "backspace"},
    {KeyCode::Delete, "Delete", "delete"},
    {KeyCode::Tab, "Tab", "tab"},
    {KeyCode::Clear, "Clear", "clear"},
    {KeyCode::Return, "Return", "return"},
    {KeyCode::Pause, "Pause", "pause"},
    {KeyCode::Escape, "Escape", "escape"},
    {KeyCode::Space, "Space", "space"},
    {KeyCode::KeypadPeriod, "KeypadPeriod", "[.]"},
    {KeyCode::KeypadDivide, "KeypadDivide", "[/]"},
    {KeyCode::KeypadMultiply, "KeypadMultiply", "[*]"},
    {KeyCode::KeypadMinus, "KeypadMinus", "[-]"},
    {KeyCode::KeypadPlus, "KeypadPlus", "[+]"},
    {KeyCode::KeypadEnter, "KeypadEnter", "enter"},
    {KeyCode::KeypadEquals, "KeypadEquals", "equals"},
    {KeyCode::UpArrow, "UpArrow", "up"},
    {KeyCode::DownArrow, "DownArrow", "down"},
    {KeyCode::RightArrow, "RightArrow", "right"},
    {KeyCode::LeftArrow, "LeftArrow", "left"},
    {KeyCode::Insert, "Insert", "insert"},
    {KeyCode::Home, "Home", "home"},
    {KeyCode::End, "End", "end"},
    {KeyCode::PageUp, "PageUp", "page up"},
    {KeyCode::PageDown, "PageDown", "page down"},
    {KeyCode::Exclaim, "Exclaim", "!"},
    {KeyCode::DoubleQuote, "DoubleQuote", "\""},
    {KeyCode::Hash, "Hash", "#"},
    {KeyCode::Dollar, "Dollar", "$"},
    {KeyCode::Ampersand, "Ampersand", "&"},
    {KeyCode::Quote, "Quote", "'"},
    {KeyCode::LeftParen, "LeftParen", "("},
    {KeyCode::RightParen, "RightParen", ")"},
    {KeyCode::Asterisk, "Asterisk", "*"},
    {KeyCode::Plus, "Plus", "+"},
    {KeyCode::Comma, "Comma", ","},
    {KeyCode::Minus, "Minus", "-"},
    {KeyCode::Period, "Period", "."},
    {KeyCode::Slash, "Slash", "/"},
    {KeyCode::Colon, "Colon", ":"},
    {KeyCode::Semicolon, "Semicolon", ";"},
    {KeyCode::Less, "Less", "<"},
    {KeyCode::Equals, "Equals", "="},
    {KeyCode::Greater, "Greater", ">"},
    {KeyCode::Question, "Question", "?"},
    {KeyCode::At, "At", "@"},
    {KeyCode::LeftBracket, "LeftBracket", "["},
    {KeyCode::Backslash, "Backslash", "\\"},
    {KeyCode::RightBracket, "RightBracket", "]"},
    {KeyCode::Caret, "Caret", "^"},
    {KeyCode::Underscore, "Underscore", "_"},
    {KeyCode::BackQuote, "BackQuote", "`"},
    {KeyCode::Numlock, "Numlock", "numlock"},
    {KeyCode::CapsLock, "CapsLock", "caps lock"},
    {KeyCode::ScrollLock, "ScrollLock", "scroll lock"},
    {KeyCode::RightShift, "RightShift", "right shift"},
    {KeyCode::LeftShift, "LeftShift", "left shift"},
    {KeyCode::RightControl, "RightControl", "right ctrl"},
    {KeyCode::LeftControl, "LeftControl", "left ctrl"},
    {KeyCode::RightAlt, "RightAlt", "right alt"},
    {KeyCode::LeftAlt, "LeftAlt", "left alt"},
};

// Changes A to Z only and leaves other bytes alone, so the result doesn't depend on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct Tables {
    std::array<std::string, kKeyCodeCount> codeNames;
    std::unordered_map<std::string, KeyCode> byCodeName, byInputName, byLowerCodeName, byLowerInputName;

    // Enters one key in all four maps. emplace keeps the first code if a name comes twice, so the
    // order of the Add calls would decide a clash. codeName is moved last because the maps read it
    // first.
    void Add(KeyCode code, std::string codeName, const std::string& inputName) {
        byCodeName.emplace(codeName, code);
        byInputName.emplace(inputName, code);
        byLowerCodeName.emplace(Lower(codeName), code);
        byLowerInputName.emplace(Lower(inputName), code);
        codeNames[static_cast<size_t>(code)] = std::move(codeName);
    }

    Tables() {
        // Covers index 0, since KeyCode::None is never added. ParseKeyCode("None") thus finds
        // nothing and returns None all the same.
        codeNames.fill("None");
        for (const auto& k : kFixedNames) Add(k.code, k.codeName, k.inputName);
        // Counts on from the first code of a family, which works only while its codes stand side
        // by side in the enum: offset(Keypad0, 3) is Keypad3.
        auto offset = [](KeyCode first, int i) { return static_cast<KeyCode>(static_cast<int>(first) + i); };
        for (int i = 0; i < 10; ++i) {
            Add(offset(KeyCode::Keypad0, i), "Keypad" + std::to_string(i), "[" + std::to_string(i) + "]");
            Add(offset(KeyCode::Alpha0, i), "Alpha" + std::to_string(i), std::to_string(i));
        }
        for (int i = 0; i < 15; ++i)
            Add(offset(KeyCode::F1, i), "F" + std::to_string(i + 1), "f" + std::to_string(i + 1));
        for (int i = 0; i < 26; ++i)
            Add(offset(KeyCode::A, i), std::string(1, static_cast<char>('A' + i)),
                std::string(1, static_cast<char>('a' + i)));
        for (int i = 0; i < 7; ++i)
            Add(offset(KeyCode::Mouse0, i), "Mouse" + std::to_string(i), "mouse " + std::to_string(i));
        for (int i = 0; i < 20; ++i)
            Add(offset(KeyCode::JoystickButton0, i), "JoystickButton" + std::to_string(i),
                "joystick button " + std::to_string(i));
    }
};

// The static local is built at the first call, by one thread even if several arrive together, and
// lives until the program exits, so the views KeyCodeName returns stay valid until then.
const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

KeyCode ParseKeyCode(std::string_view name) {
    if (name.empty()) return KeyCode::None;
    const Tables& t = GetTables();
    const std::string key(name);
    // Exact spellings first: "Equals" and "equals" are different keys.
    if (auto it = t.byCodeName.find(key); it != t.byCodeName.end()) return it->second;
    if (auto it = t.byInputName.find(key); it != t.byInputName.end()) return it->second;
    // For any other casing: "EQUALS" misses both exact maps and then gives Equals, not
    // KeypadEquals, because code names are tried before input names.
    const std::string lower = Lower(name);
    if (auto it = t.byLowerCodeName.find(lower); it != t.byLowerCodeName.end()) return it->second;
    if (auto it = t.byLowerInputName.find(lower); it != t.byLowerInputName.end()) return it->second;
    return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    // Guards the array index; KeyCode::Count itself also ends here.
    if (i >= static_cast<size_t>(kKeyCodeCount)) return "None";
    return GetTables().codeNames[i];
}

}  // namespace engine
