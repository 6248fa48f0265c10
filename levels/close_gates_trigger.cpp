/*
 * Hands a trigger entry to the shared gate routine with the gate, the fast-close message and the
 * one-shot flag; sectorDoor may arrive there as null.
 */
#include "levels/close_gates_trigger.h"

#include "engine/scene/field_codec.h"
#include "levels/level_object_use.h"

namespace korvane {

KV_REGISTER(CloseGatesTrigger) {
    t.Field("autoDisable", &CloseGatesTrigger::autoDisable).Field("sectorDoor", &CloseGatesTrigger::sectorDoor);
}

void CloseGatesTrigger::OnTriggerEnter(engine::Collider* other) {
    level_use::GateTriggerEntered(*this, other, sectorDoor.TryGet(), kCloseDoorFast, autoDisable);
}

}  // namespace korvane
