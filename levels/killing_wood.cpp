/*
 * Passes each collider that enters the log's volume to the shared contact rule.
 */
#include "levels/killing_wood.h"

#include "engine/scene/field_codec.h"
#include "levels/hazard_rules.h"

namespace korvane {

KV_REGISTER(KillingWood) {}

void KillingWood::OnTriggerEnter(engine::Collider* other) { hazard_rules::KillOnContact(other); }

}  // namespace korvane
