#pragma once
// A walking bob for a camera outside the player's rig: the object swings out
// and back, the pitch of each swing growing with the player's last step.
#include "core/timer.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/object.h"

namespace korvane {

class CameraShaker : public engine::Component {
    KV_COMPONENT(CameraShaker, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<CameraShaker>;

    engine::Quaternion defaultRotation{1, 0, 0, 0};
    engine::Quaternion qRot{1, 0, 0, 0};
    float shakeMultiplier = 1;
    VoidFunction currentAction;  // Wait until the start step
    Timer lastShakeTimer;
    float shakeTime = 2;
    float velocity = 0;  // metres moved in the last frame, not per second
    engine::Vector3 lastPos{0.0f};
    engine::Ref<engine::GameObject> player;

    void Start() override;
    virtual void Wait() {}
    void Update() override;
    virtual void Shake();
    virtual void Shaking();
    virtual void ShakingBack();
};

}  // namespace korvane
