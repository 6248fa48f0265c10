#pragma once
// The resolution-factor slider; the main menu applies the factor before a level loads.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/slider.h"

namespace korvane {

class ResolutionSet : public engine::Component {
    KV_COMPONENT(ResolutionSet, engine::Component)
public:
    static constexpr const char* kKey = "ResolutionSet";
    static constexpr float kDefault = 1.0f;

    engine::Ref<engine::Slider> thisSlider;

    void Awake() override;
    virtual void SetNewRes(float val);
};

}  // namespace korvane
