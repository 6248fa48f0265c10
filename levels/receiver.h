#pragma once
// The tint receiver on a camera: each frame it asks the probes for the colour
// where it (or what it tracks) stands, fades towards it and hands it to the
// screen tint on the same camera.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace korvane {

class ScreenColor;

class Receiver : public engine::Component {
    KV_COMPONENT(Receiver, engine::Component)
public:
    // Fixed: not stored with the scene.
    engine::Color invalidColor{0.5f, 0.5f, 0.5f, 1};
    // Designer-set "auto" (a keyword here): the receiver tints the screen.
    bool auto_ = false;
    float fadeSpeed = 1.5f;
    float maxDistance = 10;
    engine::Color baseColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color color;
    engine::Color lastColor{0, 0, 0, 0};
    engine::Ref<engine::Transform> trackingObject;
    engine::Ref<ScreenColor> screenColor;

    void Start() override;
    void Update() override;
};

}  // namespace korvane
