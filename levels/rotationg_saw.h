#pragma once
// A circular saw blade that spins and kills what living body touches its
// trigger volume.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "player/player_messages.h"

namespace korvane {

class RotationgSaw : public engine::Component {
    KV_COMPONENT(RotationgSaw, engine::Component)
public:
    engine::Ref<engine::Transform> thisTransform;
    int dir = 1;  // -1 spins the other way, 0 stops the spin (not the kill)

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
