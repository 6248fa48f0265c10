#pragma once
// An elevator: used, it carries its platform from one marker to the other,
// holds the player still until it has arrived, waits, and goes back down.
#include "core/timer.h"
#include "engine/anim/animation_clip.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/object.h"
#include "player/player_messages.h"

namespace korvane {

class ARENAelevator : public engine::Component {
    KV_COMPONENT(ARENAelevator, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<ARENAelevator>;

    engine::Ref<engine::Transform> elevator;
    engine::Ref<engine::Transform> startPos;
    engine::Ref<engine::Transform> endPos;
    engine::AnimationClip* actionAnimation = nullptr;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::GameObject> actionMark;
    float moveTime = 2;
    float waitTime = 2;
    Timer moveTimer;
    Timer waitTimer;
    VoidFunction currentAction;

    ARENAelevator();
    void Awake() override;
    virtual void Wait() {}
    virtual void StartAction(engine::Transform* owner);
    virtual void Moving();
    virtual void WaitALittle();
    virtual void MoveDown();
    void Update() override;

private:
    // Places the platform between the markers; false once the leg's time is up.
    bool Travel(engine::Transform* from, engine::Transform* to);
};

}  // namespace korvane
