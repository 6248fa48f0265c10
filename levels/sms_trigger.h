#pragma once
// A volume that sends the player a text or picture message the first time
// the player walks in.
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Sprite;
}

namespace korvane {

class SMSTrigger : public engine::Component {
    KV_COMPONENT(SMSTrigger, engine::Component)
public:
    std::string smsCode;
    engine::Sprite* photo = nullptr;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
