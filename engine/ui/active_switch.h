#pragma once
// A target for scene-bound UI listeners that shows or hides its own object:
// a button opens a panel with {"target": {"ref": "panel"}, "method": "Show"},
// a toggle drives it with "SetActive". Listeners reach it while the object is
// inactive.
#include "engine/scene/component.h"

namespace engine {

class ActiveSwitch : public Component {
    KV_COMPONENT(ActiveSwitch, Component)

public:
    void SetActive(bool on);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
};

}  // namespace engine
