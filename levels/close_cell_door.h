#pragma once
// A volume that shuts a cell door behind whoever walks in first, enemies too.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace korvane {

class CellDoor;

class CloseCellDoor : public engine::Component {
    KV_COMPONENT(CloseCellDoor, engine::Component)
public:
    engine::Ref<CellDoor> cellDoorScript;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
