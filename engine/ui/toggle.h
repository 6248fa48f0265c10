#pragma once
// An on/off switch with a check-mark graphic shown while on.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable {
    KV_COMPONENT(Toggle, Selectable)

public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // From code: no listener runs.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { SetIsOn(on); }
    Graphic* graphic() const;
    void SetGraphic(Graphic* g);

    // The player taps it: it flips and tells its listeners.
    bool SimulateClick();
    // The player sets it; listeners hear only a change.
    bool SimulateSetIsOn(bool on);

    void OnPointerClick() override { SimulateClick(); }
    UiEventBase* widgetEvent() override { return &onValueChanged; }

    void Awake() override;

private:
    void ShowCheck();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
};

}  // namespace engine
