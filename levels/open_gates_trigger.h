#pragma once
// A volume that opens a sector gate when the player walks in ("OpenSectorDoor");
// by default it works once.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "levels/levels_messages.h"

namespace korvane {

class OpenGatesTrigger : public engine::Component {
    KV_COMPONENT(OpenGatesTrigger, engine::Component)
public:
    bool autoDisable = true;
    engine::Ref<engine::Transform> sectorDoor;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
