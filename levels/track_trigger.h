#pragma once
// The conveyor's trigger volume: carries the player, living bots and loose
// body parts inside it towards its left at the last scroller's speed.
#include "engine/scene/component.h"

namespace korvane {

class TrackTrigger : public engine::Component {
    KV_COMPONENT(TrackTrigger, engine::Component)
public:
    static constexpr float kCarryFactor = 1.5f;

    void Start() override {}
    void Update() override {}
    void OnTriggerStay(engine::Collider* other) override;
};

}  // namespace korvane
