#pragma once
// The slider that moves the on-screen aim button along one axis; the input
// controller reads "aimOffsetX" and "aimOffsetY" when it starts.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/slider.h"

namespace korvane {

class AimOffsetLoader : public engine::Component {
    KV_COMPONENT(AimOffsetLoader, engine::Component)
public:
    std::string axis = "X";

    std::string Key() const { return "aimOffset" + axis; }

    engine::Ref<engine::Slider> thisSlider;

    void Start() override;
    virtual void SetNewValue(float val);
};

}  // namespace korvane
