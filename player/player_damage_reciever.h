#pragma once
// The player's health. Only the health the checkpoint save reads is here so far.
#include "engine/scene/component.h"

namespace korvane {

class PlayerDamageReciever : public engine::Component {
    KV_COMPONENT(PlayerDamageReciever, engine::Component)
public:
    float health = 100;
};

}  // namespace korvane
