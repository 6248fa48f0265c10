#pragma once
// The frame-time-overlay toggle; the overlay reads it when a scene starts.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/toggle.h"

namespace korvane {

class ShowFpsSet : public engine::Component {
    KV_COMPONENT(ShowFpsSet, engine::Component)
public:
    static constexpr const char* kKey = "ShowFPS";

    engine::Ref<engine::Toggle> thisToggle;

    void Awake() override;
    virtual void SetLimit(bool val);
};

}  // namespace korvane
