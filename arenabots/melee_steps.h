#pragma once
// Steps the melee kinds share between their arena and ambush classes, which
// each derive straight from the arena bot: the hit man's front stab, the
// leap, and the lumberjack's stab and flinch. The lumberjack's two modes are
// in lumberjack_modes.h.
#include "arenabots/arena_bot.h"

namespace korvane::melee {

// The hit man's front stab: the base's, with the collider left on and every
// clip stopped first; "EndFStab" ends it.
void HitManFrontStab(ArenaBot& bot, engine::Transform* shooter);

// The jump clip on its layer, when the template has one.
void AddJumpClip(ArenaBot& bot, engine::AnimationClip* jump);
// Into the leap: everything but the state, which the kind sets.
void BeginLeap(ArenaBot& bot, engine::AnimationClip* jump);
// One frame of the leap forward at `speed` m/s; true once it has ended.
bool Leaping(ArenaBot& bot, engine::AnimationClip* jump, float speed);

// The lumberjack answers either stab with its front reaction and fights on
// at "EndStab"; its flinch is only a cry.
void LumberjackStab(ArenaBot& bot, engine::Transform* shooter, engine::AnimationClip* reaction);
void LumberjackEndStab(ArenaBot& bot);
void LumberjackGetHit(ArenaBot& bot);

}  // namespace korvane::melee
