/*
 * Keeps the interaction state of a widget and pushes the matching colour to its target graphic.
 * Input and code change the interactable, hovered and pressed flags; currentSelectionState reduces
 * them to one state, currentColor turns that into a colour, and UpdateTint hands it to the
 * graphic. Nothing polls the flags, so a method that changes a flag, the colours or the target has
 * to call UpdateTint afterwards. The codec and registration at the top let scene data set the
 * colours, the target and the interactable flag.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

template <>
struct FieldCodec<ColorBlock> {
    // {"normalColor": [...], "highlightedColor": [...], ...}; keys left out keep their defaults.
    static bool Read(const Json& j, ColorBlock& v, LoadContext& ctx) {
        if (!j.is_object()) return false;
        // Works on a copy, so one unreadable key leaves the caller's block untouched, even when
        // earlier keys were read well.
        ColorBlock out = v;
        auto color = [&](const char* key, Color& c) {
            // A missing key counts as success and keeps the value the block came in with; only a
            // key that is present and unreadable fails.
            return !j.contains(key) || FieldCodec<Color>::Read(j[key], c, ctx);
        };
        auto number = [&](const char* key, float& f) {
            return !j.contains(key) || FieldCodec<float>::Read(j[key], f, ctx);
        };
        if (!color("normalColor", out.normalColor) || !color("highlightedColor", out.highlightedColor) ||
            !color("pressedColor", out.pressedColor) || !color("selectedColor", out.selectedColor) ||
            !color("disabledColor", out.disabledColor) || !number("colorMultiplier", out.colorMultiplier) ||
            !number("fadeDuration", out.fadeDuration))
            return false;
        v = out;
        return true;
    }
    static void Write(Json& out, const ColorBlock& v, SaveContext& ctx) {
        out = Json::object();
        FieldCodec<Color>::Write(out["normalColor"], v.normalColor, ctx);
        FieldCodec<Color>::Write(out["highlightedColor"], v.highlightedColor, ctx);
        FieldCodec<Color>::Write(out["pressedColor"], v.pressedColor, ctx);
        FieldCodec<Color>::Write(out["selectedColor"], v.selectedColor, ctx);
        FieldCodec<Color>::Write(out["disabledColor"], v.disabledColor, ctx);
        out["colorMultiplier"] = v.colorMultiplier;
        out["fadeDuration"] = v.fadeDuration;
    }
    static std::string TypeName() { return "ColorBlock"; }
};

// "targetGraphic" defaults to the graphic on the same object.
KV_REGISTER(Selectable) {
    t.Field("interactable", &Selectable::interactable_)
        .Field("colors", &Selectable::colors_)
        .Field("targetGraphic", &Selectable::targetGraphic_);
}

const char* SelectionStateName(SelectionState s) {
    switch (s) {
        case SelectionState::Normal: return "normal";
        case SelectionState::Highlighted: return "highlighted";
        case SelectionState::Pressed: return "pressed";
        case SelectionState::Selected: return "selected";
        case SelectionState::Disabled: return "disabled";
    }
    return "?";
}

// Switching off also ends a press, so switching on again cannot bring the widget back as pressed.
// The hover flag stays: a widget switched on again under the pointer returns as highlighted.
void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    UpdateTint();
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    UpdateTint();
}

Graphic* Selectable::targetGraphic() const { return targetGraphic_.get(); }

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    UpdateTint();
}

// The order is the priority: a widget that is both hovered and pressed reports pressed, and one
// that is not interactable reports disabled whatever the pointer does.
SelectionState Selectable::currentSelectionState() const {
    if (!interactable_) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentColor() const {
    Color c;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors_.normalColor; break;
        case SelectionState::Highlighted: c = colors_.highlightedColor; break;
        case SelectionState::Pressed: c = colors_.pressedColor; break;
        case SelectionState::Selected: c = colors_.selectedColor; break;
        case SelectionState::Disabled: c = colors_.disabledColor; break;
    }
    // The multiplier scales alpha as well and nothing is clamped here: white with a multiplier of
    // 0.5 gives (0.5, 0.5, 0.5, 0.5).
    const float m = colors_.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::SimulatePointerEnter() {
    hovered_ = true;
    UpdateTint();
}

// Leaving also ends the press, so a pointer that comes back while still held finds the widget
// highlighted, not pressed.
void Selectable::SimulatePointerExit() {
    hovered_ = false;
    pressed_ = false;
    UpdateTint();
}

void Selectable::Awake() {
    // Must come before the tint, which would otherwise have no graphic to go to. A target already
    // set is kept.
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    UpdateTint();
    // Scene loads bind them earlier, inactive widgets included; this catches copies made later.
    if (UiEventBase* e = widgetEvent()) e->ResolveListeners(this);
}

void Selectable::OnEnable() { UpdateTint(); }

// Forgets the pointer, so a widget disabled in mid-press does not come back highlighted or pressed
// when enabled.
void Selectable::OnDisable() {
    hovered_ = pressed_ = false;
    UpdateTint();
}

bool Selectable::AcceptsInput() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    // Starts at the widget's own object and goes up to the root, so one disabled canvas at any
    // level blocks input.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->GetComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

void Selectable::OnPointerDown(const Vector2&) { SetPressed(true); }
void Selectable::OnPointerUp() { SetPressed(false); }

void Selectable::SetPressed(bool pressed) {
    pressed_ = pressed;
    UpdateTint();
}

// Without a target graphic this does nothing; the flags still hold the state.
void Selectable::UpdateTint() {
    if (Graphic* g = targetGraphic_.get()) g->SetTint(currentColor());
}

}  // namespace engine
