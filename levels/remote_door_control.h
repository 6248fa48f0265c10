#pragma once
// A door leaf swung open once, by its switch or by the message "OpenDoor":
// 110 degrees about its local up axis in half a second. It never closes.
#include "core/timer.h"
#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "levels/machine_messages.h"
#include "player/player_messages.h"

namespace korvane {

class WeaponController;

class RemoteDoorControl : public engine::Component {
    KV_COMPONENT(RemoteDoorControl, engine::Component)
public:
    static constexpr float kSwingAngle = 110;
    static constexpr float kSwingTime = 0.5f;

    engine::AnimationClip* actionAnimation = nullptr;
    engine::Ref<engine::Transform> doorTransform;
    int openDirection = 1;
    bool openingDoor = false;
    float limitAngle = kSwingAngle;
    float startAngle = 0;
    Timer closeTimer;
    engine::Ref<WeaponController> weaponController;

    void Start() override;
    void Update() override;
    virtual void OpenDoor();
    virtual void AutoOpen();
    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
