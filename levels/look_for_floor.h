#pragma once
// A prop that settles onto the level's floor below it at start; with no floor
// within reach it drops out of the level.
#include "engine/scene/component.h"

namespace korvane {

class LookForFloor : public engine::Component {
    KV_COMPONENT(LookForFloor, engine::Component)
public:
    static constexpr float kReach = 5;
    static constexpr int kLevelMask = 512;
    static constexpr float kNoFloorHeight = -100;

    void Start() override;
};

}  // namespace korvane
