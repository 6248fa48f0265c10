/*
 * Registers CellDoor with destinationSector as its one named field.
 */
#include "levels/cell_door.h"
#include "engine/scene/field_codec.h"
namespace korvane {
KV_REGISTER(CellDoor) { t.Field("destinationSector", &CellDoor::destinationSector); }
}
