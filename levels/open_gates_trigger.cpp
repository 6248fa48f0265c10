/*
 * Leaves the work to the shared gate helper, handing it the gate, the message for it and the
 * works-once setting.
 */
#include "levels/open_gates_trigger.h"

#include "engine/scene/field_codec.h"
#include "levels/level_object_use.h"

namespace korvane {

KV_REGISTER(OpenGatesTrigger) {
    t.Field("autoDisable", &OpenGatesTrigger::autoDisable).Field("sectorDoor", &OpenGatesTrigger::sectorDoor);
}

void OpenGatesTrigger::OnTriggerEnter(engine::Collider* other) {
    level_use::GateTriggerEntered(*this, other, sectorDoor.TryGet(), kOpenSectorDoor, autoDisable);
}

}  // namespace korvane
