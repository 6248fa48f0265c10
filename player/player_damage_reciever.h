#pragma once
// The player's health. Only the health the checkpoint save reads, and its
// place in the small registry, are here so far.
#include "engine/scene/component.h"

namespace korvane {

class PlayerDamageReciever : public engine::Component {
    KV_COMPONENT(PlayerDamageReciever, engine::Component)
public:
    float health = 100;

    void Awake() override;
};

}  // namespace korvane
