#pragma once
// Gates that open in front of a camera fly-by the first time any body enters
// their volume.
#include "engine/scene/component.h"

namespace engine {
class Animation;
class Collider;
}  // namespace engine

namespace korvane {

class TsantsaGates : public engine::Component {
    KV_COMPONENT(TsantsaGates, engine::Component)
public:
    engine::Ref<engine::Animation> ani;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::Transform> destinationObj;
    float moveTime = 1;
    float holdTime = 2;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
