#pragma once
// Shows the stored first-person camera setting on its toggle; the toggle's own
// listener (scene data) switches the mode.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/toggle.h"

namespace korvane {

class FPSModeLoader : public engine::Component {
    KV_COMPONENT(FPSModeLoader, engine::Component)
public:
    static constexpr const char* kKey = "fpsmode";

    engine::Ref<engine::Toggle> toggle;

    void Start() override;
};

}  // namespace korvane
