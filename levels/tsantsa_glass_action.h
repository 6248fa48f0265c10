#pragma once
// A creature behind glass that notices the player: a camera fly-by, its
// shocked clip then its loop, its head following the one who came in between
// two clip events, and two phone messages sent from its clip.
#include <string>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "levels/trigger_messages.h"

namespace engine {
class Animation;
class Collider;
class Sprite;
}  // namespace engine

namespace korvane {

class TsantsaGlassAction : public engine::Component {
    KV_COMPONENT(TsantsaGlassAction, engine::Component)
public:
    static constexpr float kFade = 0.3f;
    static constexpr float kTargetHeight = 1.6f;
    static constexpr float kMaxHeadAngle = 70;
    static constexpr float kFollowRate = 20;
    static constexpr float kReleaseRate = 10;

    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> tempTarget;
    engine::Ref<engine::Transform> headTarget;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::Animation> ani;
    std::string firstMessage;
    engine::Sprite* messagePic = nullptr;
    std::string secondMessage;
    engine::Ref<engine::Transform> destinationObj;
    float moveTime = 5;
    float holdTime = 3;
    engine::Quaternion lastHeadRotation = engine::kIdentity;
    float headAngle = 0;

    void OnTriggerEnter(engine::Collider* other) override;
    virtual void LoopAni();
    virtual void StartHeadTargeting();
    virtual void HeadStartPointTo(engine::Transform* target);
    virtual void ReleaseHeadTarget();
    void LateUpdate() override;
    virtual void Goduck();
    virtual void Damn();
};

}  // namespace korvane
