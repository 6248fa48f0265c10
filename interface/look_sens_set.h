#pragma once
// The look-sensitivity slider; the input controller reads it when it starts.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/slider.h"

namespace korvane {

class LookSensSet : public engine::Component {
    KV_COMPONENT(LookSensSet, engine::Component)
public:
    static constexpr const char* kKey = "LookSens";
    static constexpr float kDefault = 2.0f;

    engine::Ref<engine::Slider> thisSlider;

    void Start() override;
    virtual void SetNewValue(float val);
};

}  // namespace korvane
