#pragma once
// TEMP stub for compiling before the level-objects branch lands.
#include "engine/scene/component.h"
namespace korvane {
class CellDoor : public engine::Component {
    KV_COMPONENT(CellDoor, engine::Component)
public:
    int destinationSector = 0;
    int opened = 0;
    virtual void OpenDoor() { ++opened; }
};
}  // namespace korvane
