#pragma once
// The overall-volume slider: heard at once, and applied again at every level start.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/slider.h"

namespace korvane {

class GlobalVolumePan : public engine::Component {
    KV_COMPONENT(GlobalVolumePan, engine::Component)
public:
    static constexpr const char* kKey = "GlobalVolume";
    static constexpr float kDefault = 1.0f;

    engine::Ref<engine::Slider> thisSlider;

    void Start() override;
    virtual void SetNewVolume(float vol);
};

}  // namespace korvane
