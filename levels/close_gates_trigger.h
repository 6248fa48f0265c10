#pragma once
// A volume that shuts a sector gate when the player walks in ("CloseDoorFast");
// by default it works once.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "levels/levels_messages.h"

namespace korvane {

class CloseGatesTrigger : public engine::Component {
    KV_COMPONENT(CloseGatesTrigger, engine::Component)
public:
    bool autoDisable = true;
    engine::Ref<engine::Transform> sectorDoor;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
