#pragma once
// Keeps an object in the scene but out of sight: its mesh renderer is switched
// off at start.
#include "engine/scene/component.h"

namespace engine {
class MeshRenderer;
}

namespace korvane {

class HideRenderer : public engine::Component {
    KV_COMPONENT(HideRenderer, engine::Component)
public:
    engine::Ref<engine::MeshRenderer> render;

    void Start() override;
};

}  // namespace korvane
