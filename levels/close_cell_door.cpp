/*
 * Closes the linked cell door on a trigger entry and then disables its own collider, which makes
 * it work once.
 */
#include "levels/close_cell_door.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "levels/cell_door.h"
#include "levels/level_object_use.h"

namespace korvane {

KV_REGISTER(CloseCellDoor) { t.Field("cellDoorScript", &CloseCellDoor::cellDoorScript); }

void CloseCellDoor::OnTriggerEnter(engine::Collider* /*other*/) {
    if (CellDoor* door = cellDoorScript.TryGet()) door->CloseDoor();
    else engine::Log::Error("a cell-door trigger has no cell door");
    // Done with or without a door, so a missing one is logged once.
    level_use::SetColliderEnabled(GetComponent<engine::Collider>(), false);
}

}  // namespace korvane
