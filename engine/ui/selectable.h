#pragma once
// Widgets the player can operate. Each has a state (normal, highlighted,
// pressed, selected, disabled) whose colour from its colour set tints its
// target graphic at once. Values set from code never call listeners; the
// player's touches and clicks (engine/ui/ui_input.h) and the Simulate*
// operations that stand for them do, when the widget accepts input.
#include <string>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class Graphic;
class UiEventBase;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

const char* SelectionStateName(SelectionState s);

class Selectable : public Component {
    KV_COMPONENT(Selectable, Component)

public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsInteractable() const { return interactable_; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    SelectionState currentSelectionState() const;
    // The tint the state gives.
    Color currentColor() const;

    // The pointer over the widget or leaving it.
    void SimulatePointerEnter();
    void SimulatePointerExit();

    // Whether the player's input reaches this widget: interactable, enabled,
    // on an active object and under no switched-off canvas.
    bool AcceptsInput() const;

    // What the interface's input does to the widget (pixels from the bottom
    // left): a finger or the mouse goes down on it, moves while held, lifts,
    // and a press and release both on it make a click.
    virtual void OnPointerDown(const Vector2& screen);
    virtual void OnDrag(const Vector2& /*screen*/) {}
    void OnPointerUp();
    virtual void OnPointerClick() {}

    // The widget's event, whose scene-bound listeners are bound at load.
    virtual UiEventBase* widgetEvent() { return nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void SetPressed(bool pressed);
    void UpdateTint();

private:
    bool interactable_ = true;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace engine
