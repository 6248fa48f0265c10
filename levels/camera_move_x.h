#pragma once
// A slow drift along the world's x axis, one unit per second of game time.
#include "engine/scene/component.h"

namespace korvane {

class cameraMoveX : public engine::Component {
    KV_COMPONENT(cameraMoveX, engine::Component)
public:
    void Start() override {}
    void Update() override;
};

}  // namespace korvane
