#pragma once
// A turntable: turns about the world's vertical axis through itself, `speed`
// degrees per second of game time.
#include "engine/scene/component.h"

namespace korvane {

class Rotator : public engine::Component {
    KV_COMPONENT(Rotator, engine::Component)
public:
    engine::Ref<engine::Transform> thisTransform;
    float speed = 0.3f;

    void Awake() override;
    void Update() override;
};

}  // namespace korvane
