#pragma once
// A volume that flies the player's camera to a marker and back the first time
// any body enters, and may post a note once the camera is home.
#include <string>

#include "engine/scene/component.h"
#include "levels/trigger_messages.h"

namespace engine {
class Animation;
}

namespace korvane {

class CameraMoveTrigger : public engine::Component {
    KV_COMPONENT(CameraMoveTrigger, engine::Component)
public:
    engine::Ref<engine::Transform> destinationObj;
    float moveTime = 5;
    float holdTime = 3;
    engine::Ref<engine::Animation> ani;  // kept for the scenes; nothing plays it
    std::string messageCode;

    void OnTriggerEnter(engine::Collider* other) override;
    virtual void Note();
};

}  // namespace korvane
