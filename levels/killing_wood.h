#pragma once
// A log whose trigger volume kills what living body it touches.
#include "engine/scene/component.h"
#include "player/player_messages.h"

namespace korvane {

class KillingWood : public engine::Component {
    KV_COMPONENT(KillingWood, engine::Component)
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
