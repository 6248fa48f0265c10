#pragma once
// The level objects' side of the use protocol and the small steps several of
// them share: finding the player's state machine, the common use start,
// effects that remove themselves, and colliders of named children.
#include <string_view>

#include "engine/anim/animation_clip.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace korvane {

class PlayerStateMachine;
class WeaponController;

namespace level_use {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kHitBoxLayer = 11;
inline constexpr int kDeadBodyLayer = 12;
inline constexpr int kLivingBodyLayer = 13;
inline constexpr float kUseFade = 0.1f;
inline constexpr float kUseTurnTime = 0.3f;

// The registry's state machine; none, logged, when the level has no player.
PlayerStateMachine* RegistryStateMachine();
// The weapon controller on the user's root; none, logged, when it has none.
WeaponController* WeaponControllerOn(engine::Transform* user);
// The state machine that user's weapon controller drives; none, logged.
PlayerStateMachine* StateMachineOf(engine::Transform* user);
// 0 for a missing clip: the action then ends on the next frame.
float ClipLength(const engine::AnimationClip* clip);
// The common start of a use: the object's clip on the player (fade 0.1,
// weapon hidden), then a 0.3 s turn of the user towards the object.
void CommonUseStart(PlayerStateMachine& machine, engine::AnimationClip* clip, engine::GameObject* object,
                    engine::Transform* user);
// The look from `from` to `to`; identity when they coincide.
engine::Quaternion LookFromTo(const engine::Vector3& from, const engine::Vector3& to);
// A copy of `effect` at `at` with no rotation, removed `lifetime` seconds later; nothing without one.
void SpawnEffect(const engine::Template* effect, const engine::Vector3& at, float lifetime);
// The collider of the direct child `name`; none when either is missing.
engine::Collider* ChildCollider(const engine::Transform* parent, std::string_view name);
void SetColliderEnabled(engine::Collider* collider, bool on);
// A gate trigger's entry: only the player's own collider counts; `message`
// goes to the gate (a receiver required), then the trigger switches itself
// off when it works once.
void GateTriggerEntered(engine::Component& trigger, const engine::Collider* other, engine::Transform* gate,
                        const engine::Message<>& message, bool autoDisable);

}  // namespace level_use
}  // namespace korvane
