#pragma once
// A door between two sectors, opened and shut by the checkpoint portals.
#include "engine/scene/component.h"

namespace korvane {

class SectorDoor : public engine::Component {
    KV_COMPONENT(SectorDoor, engine::Component)
public:
    // Cross-fades to its open or shut clip; the door camera is not built yet.
    virtual void OpenSectorDoor();
    virtual void CloseDoorFast();
};

}  // namespace korvane
