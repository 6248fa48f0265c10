#pragma once
// A push button: onClick runs its scene-bound listeners, then the run-time
// ones. A simulated tap clicks only an interactable button that is enabled
// and on an active object; onClick.Invoke() from code always runs them.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
    KV_COMPONENT(Button, Selectable)

public:
    UiEvent<> onClick;

    // The player taps the button; true when it clicked.
    bool SimulateClick();

    void OnPointerClick() override { SimulateClick(); }
    UiEventBase* widgetEvent() override { return &onClick; }
};

}  // namespace engine
