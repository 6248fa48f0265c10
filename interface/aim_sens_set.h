#pragma once
// The aiming-sensitivity slider; the input controller reads it when it starts.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/slider.h"

namespace korvane {

class AimSensSet : public engine::Component {
    KV_COMPONENT(AimSensSet, engine::Component)
public:
    static constexpr const char* kKey = "AimSens";
    static constexpr float kDefault = 1.0f;

    engine::Ref<engine::Slider> thisSlider;

    void Start() override;
    virtual void SetNewValue(float val);
};

}  // namespace korvane
