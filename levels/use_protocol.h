#pragma once
// What the action objects of the levels share when the player uses them: the
// state machine they drive, the common start (the object's clip on the player
// and a short turn towards the object) and the common end.
#include <string_view>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/types.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace korvane {

class InGameGUI;
class PlayerStateMachine;
class WeaponController;

namespace use_protocol {

inline constexpr float kActionFade = 0.1f;
inline constexpr float kTurnTime = 0.3f;

// The registry's state machine; none, logged, outside a level.
PlayerStateMachine* RegistryMachine();
// The weapon controller on the user's root; none, logged, when it has none.
WeaponController* WeaponsOf(engine::Transform* owner);
// The state machine of that controller; none, logged.
PlayerStateMachine* MachineOf(WeaponController* weapons);
// The interface on "_global"; none outside a level.
InGameGUI* GlobalGui();
// A clip's length; 0 for none.
float ClipLength(const engine::AnimationClip* clip);
float ClipLength(const engine::AudioClip* clip);
// The rotation that looks from `from` to `to` (identity when they meet).
engine::Quaternion LookFrom(const engine::Transform* from, const engine::Transform* to);
// A direct child's transform by name; none when it is missing.
engine::Transform* Child(const engine::Transform* parent, std::string_view name);
void SetActive(engine::Transform* t, bool active);
// A sound once on `source`; nothing when either is missing.
void PlayOnce(engine::AudioSource* source, engine::AudioClip* clip);

// The common use start: the clip on the player for its length with a 0.1 s
// fade and the weapon hidden, then, with `turn`, a 0.3 s turn to the object.
void StartUse(PlayerStateMachine* machine, engine::AnimationClip* clip, engine::GameObject* caller,
              const engine::Transform* owner, bool turn);
// The common end: weapon shown, movement back, unlocked.
void EndUse(PlayerStateMachine* machine);

}  // namespace use_protocol
}  // namespace korvane
