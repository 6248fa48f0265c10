#pragma once
// A zone where a support bot that walks in turns into a standing gun. It
// stays armed for every bot, every time.
#include "engine/scene/component.h"

namespace korvane {

class BotTurretMode : public engine::Component {
    KV_COMPONENT(BotTurretMode, engine::Component)
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
