#pragma once
// The player's movement and camera rig. Only the camera turn that the
// checkpoint restore asks for is here so far.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace korvane {

class MotorMotionInput : public engine::Component {
    KV_COMPONENT(MotorMotionInput, engine::Component)
public:
    // The camera rig takes the player's rotation; not built yet.
    virtual void SetCameraRotation(const engine::Quaternion& /*rotation*/) {}
};

}  // namespace korvane
