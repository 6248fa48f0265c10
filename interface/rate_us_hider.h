#pragma once
// The rating button is for the Android store only.
#include "engine/scene/component.h"

namespace korvane {

class RateUSHider : public engine::Component {
    KV_COMPONENT(RateUSHider, engine::Component)
public:
    void Start() override;
};

}  // namespace korvane
