#pragma once
// An effect that keeps to the player's height, wherever it stands.
#include "engine/scene/component.h"

namespace korvane {

class MetalCastParticlesFollow : public engine::Component {
    KV_COMPONENT(MetalCastParticlesFollow, engine::Component)
public:
    engine::Ref<engine::Transform> playerTransform;

    void Start() override;
    void Update() override;
};

}  // namespace korvane
