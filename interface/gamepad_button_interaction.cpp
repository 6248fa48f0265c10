/*
 * Lets a gamepad control click a menu button and shows the matching icon. Start reads the gamepad
 * setting, has GamepadHelper reload its mappings and icons, and then sets the glyph; OnEnable sets
 * it again, which picks up a pad change made while the object was off. Update polls the mapped
 * control each frame and invokes the button's click event. Mappings and icons are statics of
 * GamepadHelper, so all instances share them.
 */
#include "interface/gamepad_button_interaction.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/storage/key_value_store.h"
#include "interface/gamepad_helper.h"

// A new key needs an entry here and a case in GetCurrentSprite, and in GetcurrentKey too if it is
// to click.
KV_ENUM_NAMES(korvane::GamepadButtonInteraction::ActivationKey,
              {korvane::GamepadButtonInteraction::ActivationKey::a, "a"},
              {korvane::GamepadButtonInteraction::ActivationKey::b, "b"},
              {korvane::GamepadButtonInteraction::ActivationKey::x, "x"},
              {korvane::GamepadButtonInteraction::ActivationKey::y, "y"},
              {korvane::GamepadButtonInteraction::ActivationKey::lt, "lt"},
              {korvane::GamepadButtonInteraction::ActivationKey::rt, "rt"})

namespace korvane {

KV_REGISTER(GamepadButtonInteraction) {
    t.Field("activationKeyState", &GamepadButtonInteraction::activationKeyState)
        .Field("buttonImage", &GamepadButtonInteraction::buttonImage);
}

void GamepadButtonInteraction::Start() {
    // On unless an integer other than 1 is stored: a missing key and a stored 1 both give true, a
    // stored 0 gives false.
    useGamepad = !(engine::Prefs::HasKey("UseGP", engine::PrefType::Int) && engine::Prefs::GetInt("UseGP", 1) != 1);
    thisButton = GetComponent<engine::Button>();
    // Comes before ShowGlyph, which takes its sprite from the icons loaded here.
    GamepadHelper::ReloadConfig();
    ShowGlyph();
}

// If this runs before Start, useGamepad is still false and the glyph stays hidden until Start
// shows it.
void GamepadButtonInteraction::OnEnable() { ShowGlyph(); }

void GamepadButtonInteraction::ShowGlyph() {
    auto* image = buttonImage.TryGet();
    if (!image) return;
    if (!GamepadHelper::currentGamepadConnected || !useGamepad) {
        image->gameObject()->SetActive(false);
        return;
    }
    // An earlier call without a pad may have switched the image off, so it is switched on again
    // here.
    image->gameObject()->SetActive(true);
    image->SetSprite(GetCurrentSprite(activationKeyState));
}

void GamepadButtonInteraction::Update() {
    const ControlMapping* mapping = GetcurrentKey(activationKeyState);
    if (!mapping || !GamepadHelper::GamepadPressedDown(*mapping)) return;
    auto* button = thisButton.TryGet();
    // The pad presses only what a finger could: a store button switched off
    // for too little cash must stay shut.
    if (!button || !button->interactable() || !button->gameObject()->activeInHierarchy()) return;
    button->onClick.Invoke();
}

engine::Sprite* GamepadButtonInteraction::GetCurrentSprite(ActivationKey key) {
    switch (key) {
        case ActivationKey::a: return GamepadHelper::aIcon;
        case ActivationKey::b: return GamepadHelper::bIcon;
        case ActivationKey::x: return GamepadHelper::xIcon;
        case ActivationKey::y: return GamepadHelper::yIcon;
        case ActivationKey::lt: return GamepadHelper::ltIcon;
        case ActivationKey::rt: return GamepadHelper::rtIcon;
    }
    // Reached only by a value outside the enumeration; with no default above, compilers can warn
    // about a forgotten case.
    return nullptr;
}

// The pointers lead into GamepadHelper's statics, so a reloaded profile takes effect at once and
// callers must not free them.
const ControlMapping* GamepadButtonInteraction::GetcurrentKey(ActivationKey key) {
    switch (key) {
        case ActivationKey::a: return &GamepadHelper::a;
        case ActivationKey::b: return &GamepadHelper::b;
        case ActivationKey::x: return &GamepadHelper::x;
        case ActivationKey::y: return &GamepadHelper::y;
        default: return nullptr;
    }
}

}  // namespace korvane
