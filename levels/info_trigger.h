#pragma once
// A volume that posts a note on the player's phone the first time the player
// walks in.
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Sprite;
}

namespace korvane {

class InfoTrigger : public engine::Component {
    KV_COMPONENT(InfoTrigger, engine::Component)
public:
    std::string noteCode;
    engine::Sprite* icon = nullptr;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
