#pragma once
// A volume that sends a text message, or a picture message when it has a
// picture, to the phone the first time the player walks in; then its
// collider goes off.
#include <string>

#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace korvane {

class AddSmsTrigger : public engine::Component {
    KV_COMPONENT(AddSmsTrigger, engine::Component)
public:
    engine::Sprite* pic = nullptr;
    std::string smsCode;
    bool objectiveAdded = false;

    void OnTriggerEnter(engine::Collider* other) override;
    virtual void SendSMS();
    virtual void SendMMS();
};

}  // namespace korvane
