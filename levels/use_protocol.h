#pragma once
// What the battery puzzle, the switches and the doors of levels/ share beyond
// levels/level_object_use.h: the use start with or without the turn, the
// state machine of a remembered user, named children, and one-shot sounds.
#include <string_view>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace korvane {

class InGameGUI;
class PlayerStateMachine;
class WeaponController;

namespace use_protocol {

// The state machine a remembered user's weapon controller drives; none, logged.
PlayerStateMachine* MachineOf(WeaponController* weapons);
// The interface on "_global"; none outside a level.
InGameGUI* GlobalGui();
// A sound's length; 0 for none.
float SoundLength(const engine::AudioClip* clip);
// A direct child's transform by name; none when it is missing.
engine::Transform* Child(const engine::Transform* parent, std::string_view name);
void SetActive(engine::Transform* t, bool active);
// A sound once on `source`; nothing when either is missing.
void PlayOnce(engine::AudioSource* source, engine::AudioClip* clip);

// The common use start (the clip for its length, fade 0.1 s, weapon hidden),
// with the 0.3 s turn towards the object or without it; nothing without a machine.
void StartUse(PlayerStateMachine* machine, engine::AnimationClip* clip, engine::GameObject* caller,
              engine::Transform* owner, bool turn);
// The common end: weapon shown, movement back, unlocked.
void EndUse(PlayerStateMachine* machine);

}  // namespace use_protocol
}  // namespace korvane
