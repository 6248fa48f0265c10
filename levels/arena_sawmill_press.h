#pragma once
// The sawmill press: started by its switch, it plays its press clip with its
// trigger volumes and its switch object off, and arms them again once more
// than 40 s have passed since the start.
#include "core/timer.h"
#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace korvane {

class ARENAsawmillPress : public engine::Component {
    KV_COMPONENT(ARENAsawmillPress, engine::Component)
public:
    static constexpr float kRearmTime = 40;

    engine::Ref<engine::GameObject> qi;
    engine::Ref<engine::Collider> trigger01;
    engine::Ref<engine::Collider> trigger02;
    engine::Ref<engine::Animation> pressAni;
    bool pressIsActive = true;
    Timer pressTimer;

    void Awake() override;
    virtual void StartPress();
    virtual void ActivatePress();
    virtual void SetTriggers(bool val);
    void Update() override;
};

}  // namespace korvane
