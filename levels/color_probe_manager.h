#pragma once
// Collects the level's colour probes into the tint controller when the level
// is created.
#include "engine/scene/component.h"

namespace korvane {

class ColorProbeManager : public engine::Component {
    KV_COMPONENT(ColorProbeManager, engine::Component)
public:
    int maxColorProb = 2;

    void Awake() override;
};

}  // namespace korvane
