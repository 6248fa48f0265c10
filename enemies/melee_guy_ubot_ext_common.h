#pragma once
// The steps the two unarmed soldiers (the brawler and the melee fighter) share:
// their first start around the animation set-up, patrol, pursuit, the turn,
// the blow, the noise and the death. Each kind calls them from its overrides.
#include "core/damage_params.h"
#include "enemies/ubot.h"
#include "engine/scene/component.h"

namespace korvane::melee {

// Before the animation set-up: tag, animation controller and its speeds.
void FirstStartBegin(Ubot& u);
// After it: the turn time, bones, components, timers, patrol target, `Idle`.
void FirstStartEnd(Ubot& u, const char* headPath);
void Patroling(Ubot& u);
void StartPursuit(Ubot& u, bool clearStopped);
// Pursuit while the enemy is out of sight.
void PursuitUnseen(Ubot& u);
void TurnToTarget(Ubot& u, engine::Transform* t);
void HurtTarget(Ubot& u, float damage, engine::SendMessageOptions options);
void LoudSphere(Ubot& u, float radius, float panicForce);
void KillMain(Ubot& u);
// Within `distance` of the destination, in 3-D.
bool Near(const Ubot& u, float distance);

}  // namespace korvane::melee
