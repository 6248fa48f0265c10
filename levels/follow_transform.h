#pragma once
// Keeps an object on another's position each frame and, when asked, facing
// its way.
#include "engine/scene/component.h"

namespace korvane {

class FollowTransform : public engine::Component {
    KV_COMPONENT(FollowTransform, engine::Component)
public:
    engine::Ref<engine::Transform> targetTransform;
    bool faceForward = false;
    engine::Ref<engine::Transform> thisTransform;

    void Start() override;
    void Update() override;
};

}  // namespace korvane
