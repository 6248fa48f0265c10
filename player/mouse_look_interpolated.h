#pragma once
// Turns its object with the mouse axes: yaw, pitch or both; the yaw-only mode
// is smoothed over time, the pitch is clamped.
#include "engine/scene/component.h"

namespace korvane {

class MouseLookInterpolated : public engine::Component {
    KV_COMPONENT(MouseLookInterpolated, engine::Component)
public:
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15;
    float lastRotationX = 0;  // the smoothed yaw step of the last frame, degrees
    float sensitivityY = 15;
    float minimumY = -60;
    float maximumY = 60;
    float rotationY = 0;

    void Start() override;
    void Update() override;
};

}  // namespace korvane
