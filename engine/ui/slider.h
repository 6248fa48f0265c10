#pragma once
// A value between a minimum and a maximum, whole numbers optional. The player
// sets it by touching or dragging along its rectangle: the minimum at the
// left edge, the maximum at the right.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Selectable {
    KV_COMPONENT(Slider, Selectable)

public:
    UiEvent<float> onValueChanged;

    float value() const;
    // From code: clamped (and rounded for whole numbers); no listener runs.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { SetValue(v); }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;

    // The player drags it to `v`; listeners hear only a change.
    bool SimulateSetValue(float v);
    // The value a finger at this screen point stands for (the current value
    // without a rectangle).
    float ValueAt(const Vector2& screen) const;

    void OnPointerDown(const Vector2& screen) override;
    void OnDrag(const Vector2& screen) override;
    UiEventBase* widgetEvent() override { return &onValueChanged; }

private:
    float Clamp(float v) const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
