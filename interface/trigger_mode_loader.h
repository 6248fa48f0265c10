#pragma once
// Shows the stored automatic-trigger setting on its toggle; the toggle's own
// listener (scene data) switches it.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/toggle.h"

namespace korvane {

class TriggerModeLoader : public engine::Component {
    KV_COMPONENT(TriggerModeLoader, engine::Component)
public:
    static constexpr const char* kKey = "triggermode";

    engine::Ref<engine::Toggle> toggle;

    void Start() override;
};

}  // namespace korvane
