/*
 * Turns a text profile into control mappings and answers whether a mapped control is held, pressed
 * or released. CheckForReconnection compares the first joystick name with the remembered one and,
 * when it differs, reads the profile and the icons again; ReloadConfig does so on request. The
 * profile step has to come before the icons, because it sets gamepadType, from which the icon
 * names are built. All of this is static state shared by every caller, and ResetStatics returns it
 * to its starting values.
 */
#include "interface/gamepad_helper.h"

#include <cmath>

#include <fmt/format.h>

#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_resources.h"
#include "engine/ui/sprite.h"

namespace korvane {

namespace {
const StaticsReset kStatics{&GamepadHelper::ResetStatics, StaticsLife::Run};

// Fields of the profile: the thirteen buttons, then the right stick's two axes.
constexpr size_t kButtonFields = 13;
constexpr size_t kStickXField = 13;
constexpr size_t kStickYField = 14;
// Serves only the warning about a short profile; the fields that are present are still used.
constexpr size_t kProfileFields = 15;

// Cuts two leading characters and keeps the rest as the axis name, so "1*LookX" gives "LookX". An
// index past the end returns empty without a message, since GetCurrentMapping has already warned
// about the missing fields.
std::string AxisField(const std::vector<std::string>& fields, size_t index) {
    if (index >= fields.size()) return "";
    const std::string& field = fields[index];
    // substr throws when its start lies beyond the end, so fields of zero or one character have to
    // leave here; exactly two characters give an empty name, which is not set up as an axis.
    if (field.size() < 2) {
        engine::Log::Warning(fmt::format("gamepad profile field {} \"{}\" names no axis", index, field));
        return "";
    }
    std::string axis = field.substr(2);
    if (!axis.empty()) engine::InputDriver::SetUpAxis(axis);
    return axis;
}

engine::Sprite* Glyph(std::string_view prefix, std::string_view type) {
    return engine::Resources::Load<engine::Sprite>(fmt::format("UI/GamepadButtons/{}{}", prefix, type));
}
}  // namespace

std::string GamepadHelper::currentConfigName;
std::vector<std::string> GamepadHelper::currentMapping;
std::optional<std::string> GamepadHelper::currentGamepadConnected{GamepadHelper::kNoPadYet};
std::string GamepadHelper::gamepadType;
ControlMapping GamepadHelper::a, GamepadHelper::b, GamepadHelper::x, GamepadHelper::y, GamepadHelper::start,
    GamepadHelper::select, GamepadHelper::l3, GamepadHelper::r3, GamepadHelper::lb, GamepadHelper::rb,
    GamepadHelper::rt, GamepadHelper::lt, GamepadHelper::dPadX;
std::string GamepadHelper::rStickX, GamepadHelper::rStickY;
engine::Sprite* GamepadHelper::aIcon = nullptr;
engine::Sprite* GamepadHelper::bIcon = nullptr;
engine::Sprite* GamepadHelper::xIcon = nullptr;
engine::Sprite* GamepadHelper::yIcon = nullptr;
engine::Sprite* GamepadHelper::ltIcon = nullptr;
engine::Sprite* GamepadHelper::rtIcon = nullptr;

void GamepadHelper::ResetStatics() {
    currentConfigName.clear();
    currentMapping.clear();
    currentGamepadConnected = kNoPadYet;
    gamepadType.clear();
    // A mapping added to the class has to be added to this list too, or it would outlive the
    // reset.
    for (ControlMapping* m : {&a, &b, &x, &y, &start, &select, &l3, &r3, &lb, &rb, &rt, &lt, &dPadX})
        *m = ControlMapping{};
    rStickX.clear();
    rStickY.clear();
    // The sprites came from Resources::Load; the pointers are dropped here and nothing is deleted.
    aIcon = bIcon = xIcon = yIcon = ltIcon = rtIcon = nullptr;
}

void GamepadHelper::CheckForReconnection() {
    const auto& names = engine::Input::GetJoystickNames();
    if (names.empty()) {
        // Mappings and icons stay as they are. Emptying the name makes the next pad count as new,
        // even if it is the same one.
        currentGamepadConnected.reset();
        return;
    }
    // An empty optional never equals a string, so the first pad after a gap goes on to load. Only
    // the first name in the list is compared, and another pad with the same name is not noticed.
    if (currentGamepadConnected == names.front()) return;
    currentGamepadConnected = names.front();
    engine::Log::Message("new gamepad connected: " + names.front());
    GetCurrentMapping();
    LoadGamepadSprites();
}

void GamepadHelper::ReloadConfig() {
    GetCurrentMapping();
    LoadGamepadSprites();
}

std::optional<std::vector<std::string>> GamepadHelper::GetCurrentMapping() {
    // Without a pad nothing is touched, so the earlier mappings and type remain.
    if (!Connected()) return std::nullopt;
    const std::string& name = *currentGamepadConnected;
    // The search is case-sensitive; a name that matches neither word becomes "Generic", which
    // LoadGamepadSprites draws with the XBOX icons.
    if (name.find("Xbox") != std::string::npos) gamepadType = "XBOX";
    else if (name.find("DUALSHOCK") != std::string::npos) gamepadType = "PS";
    else gamepadType = "Generic";

    // One profile serves every pad; the type only picks the glyphs.
    currentConfigName = kProfileName;
    engine::Log::Message(fmt::format("Loading profile: {} as controller input", currentConfigName));
    const std::string resource = std::string(kProfileFolder) + currentConfigName;
    const auto text = engine::LoadText(resource);
    KV_WARN_IF(!text, "gamepad profile \"{}\" not found: the pad's buttons do nothing", resource);
    // A missing profile is treated as empty text, so the loop below still runs and clears the old
    // mappings.
    currentMapping = engine::Split(text.value_or(""), ':');
    KV_WARN_IF(text && currentMapping.size() < kProfileFields,
               "gamepad profile \"{}\" has {} fields of {}: the missing ones stay unmapped", resource,
               currentMapping.size(), kProfileFields);

    // This is the order of the fields in the profile, with lt before rt; moving an entry would
    // give a control its neighbour's field.
    ControlMapping* buttons[kButtonFields] = {&a, &b, &x, &y, &start, &select, &l3, &r3, &lb, &rb, &lt, &rt, &dPadX};
    // Each mapping is cleared first because ConfigGamepadButton leaves it untouched when a field
    // is bad or missing.
    for (size_t i = 0; i < kButtonFields; ++i) {
        *buttons[i] = ControlMapping{};
        if (i < currentMapping.size()) ConfigGamepadButton(*buttons[i], currentMapping[i]);
    }
    rStickX = AxisField(currentMapping, kStickXField);
    rStickY = AxisField(currentMapping, kStickYField);
    return currentMapping;
}

void GamepadHelper::LoadGamepadSprites() {
    // The type is the end of the resource name: "PS" makes the A icon "UI/GamepadButtons/APS".
    const std::string type = gamepadType == "Generic" ? "XBOX" : gamepadType;
    aIcon = Glyph("A", type);
    bIcon = Glyph("B", type);
    xIcon = Glyph("X", type);
    yIcon = Glyph("Y", type);
    ltIcon = Glyph("LT", type);
    rtIcon = Glyph("RT", type);
}

// A field reads "flag*name". A nonzero flag makes the name an axis, so "1*Trigger" maps the axis
// "Trigger"; zero, or a flag that is no number, makes it a button, so "0*3" maps JoystickButton3.
void GamepadHelper::ConfigGamepadButton(ControlMapping& button, std::string_view map) {
    const auto parts = engine::Split(map, '*');
    if (parts.size() < 2) {
        engine::Log::Warning(fmt::format("gamepad profile field \"{}\" has no \"*\": that button stays unmapped", map));
        return;
    }
    if (auto flag = engine::ParseInt(parts[0]); flag && *flag != 0) {
        button.buttonAxis = parts[1];
        if (!parts[1].empty()) engine::InputDriver::SetUpAxis(parts[1]);
        return;
    }
    const std::string keyName = "JoystickButton" + parts[1];
    const engine::KeyCode key = engine::ParseKeyCode(keyName);
    // ParseKeyCode also reads the input system's spellings: only the code's own name counts here.
    if (key == engine::KeyCode::None || engine::KeyCodeName(key) != keyName) {
        engine::Log::Warning(
            fmt::format("gamepad profile field \"{}\": no key {}, that button stays unmapped", map, keyName));
        return;
    }
    button.joystickKey = key;
    // The pressed checks prefer an axis name over the key, so one left here would hide the key
    // just set.
    button.buttonAxis.clear();
}

bool GamepadHelper::MappingHeld(const ControlMapping& m) {
    if (!m.buttonAxis.empty()) return engine::Input::GetAxis(m.buttonAxis) > kAxisPressed;
    return engine::Input::GetKey(m.joystickKey);
}

bool GamepadHelper::MappingDown(const ControlMapping& m) {
    // An axis has no "went down": it counts in every frame it is past the threshold.
    if (!m.buttonAxis.empty()) return engine::Input::GetAxis(m.buttonAxis) > kAxisPressed;
    return engine::Input::GetKeyDown(m.joystickKey);
}

// Mappings survive a disconnect, so the connection is tested before they are read.
bool GamepadHelper::GamepadPressed(const ControlMapping& m) { return Connected() && MappingHeld(m); }

bool GamepadHelper::GamepadPressedDown(const ControlMapping& m) { return Connected() && MappingDown(m); }

bool GamepadHelper::GamepadPressedUp(const ControlMapping& m) {
    // An axis mapping keeps key code none, which never goes up.
    return Connected() && engine::Input::GetKeyUp(m.joystickKey);
}

// Compares the size of the axis value, so a push to the negative side counts too, which
// MappingDown's signed comparison does not do. Unlike the GamepadPressed methods, it does not ask
// Connected().
bool GamepadHelper::ButtonIsPressedDownAnyDir(const ControlMapping& m) {
    if (!m.buttonAxis.empty()) return std::fabs(engine::Input::GetAxis(m.buttonAxis)) > kAxisPressed;
    return engine::Input::GetKeyDown(m.joystickKey);
}

bool GamepadHelper::DPadXanyDir() { return ButtonIsPressedDownAnyDir(dPadX); }

}  // namespace korvane
