#pragma once
// Message and delayed-call names of the enemy framework, interned once.
// "GetDamage" and "Kill" are shared with the player (player/player_messages.h),
// "MainRevive" with the level core (core/core_messages.h).
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace korvane {

// From the health component to its own object as the body dies.
inline const engine::Message<> kKillMain{"KillMain"};
// From the health component to its own object when a limb is torn off.
inline const engine::Message<> kBloodyKill{"BloodyKill"};
// From a hit box to its body's root for every counted hit: the attacker.
inline const engine::Message<engine::Transform*> kGetHit{"GetHit"};
// The health component's own call, 2 s after a ragdoll death.
inline const engine::Message<> kSetToRespawn{"SetToRespawn"};
// A punch clip's event at the moment of impact.
inline const engine::Message<> kHurtTarget{"HurtTarget"};

}  // namespace korvane
