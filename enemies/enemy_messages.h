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
// The grenade boss's volley clips throw one grenade at each of these events.
inline const engine::Message<> kMakeSingleShot{"MakeSingleShot"};
inline const engine::Message<> kSecondShot{"SecondShot"};
// The grenade boss's own call 2 s after its death, and what it sends its cutscene then.
inline const engine::Message<> kCallCutscene{"CallCutscene"};
inline const engine::Message<> kStartCutsceneActions{"StartCutsceneActions"};

}  // namespace korvane

namespace korvane {

// The sentry gun, the boss binder and the minigun boss.
// To the object a boss binder names once its boss has died.
inline const engine::Message<> kStartPostBossSequence{"StartPostBossSequence"};
// The minigun boss's own delayed calls from its start step.
inline const engine::Message<> kShowBossGUI{"ShowBossGUI"};
inline const engine::Message<> kStartFire{"StartFire"};
// Bound by scene data: a boss binder set to wait binds its bar when the fight begins.
inline const engine::Message<> kAssignBossParams{"AssignBossParams"};

}  // namespace korvane
