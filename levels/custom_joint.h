#pragma once
// Pins a physics prop to its anchor and eases it back to its rest rotation
// after every frame, whatever the physics did to it.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {
class Rigidbody;
}

namespace korvane {

class CustomJoint : public engine::Component {
    KV_COMPONENT(CustomJoint, engine::Component)
public:
    static constexpr float kReturnRate = 2;

    engine::Ref<engine::Rigidbody> thisRigidbody;
    engine::Vector3 anchor{0.0f};
    bool anchorIsPosition = true;
    engine::Quaternion defaultRotation = engine::kIdentity;
    engine::Quaternion lastRotation{0, 0, 0, 0};
    bool rotateToDefaultRot = true;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace korvane
