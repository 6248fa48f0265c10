/*
 * Small helpers without state of their own, which level objects call while they are being used.
 * The lookups accept a null input and hand back null, so they can be chained: no user gives no
 * weapon controller, and that gives no state machine. CommonUseStart joins clip length, player
 * action and turn into one step.
 */
#include "levels/level_object_use.h"

#include <fmt/format.h>

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane::level_use {

PlayerStateMachine* RegistryStateMachine() {
    PlayerStateMachine* machine = LevelControl::playerStateMachine.TryGet();
    // The same object as the registry's, set by the player's own creation step.
    if (machine == nullptr) machine = PlayerStateMachine::stateMachine.TryGet();
    KV_WARN_IF(machine == nullptr, "a level object finds no player state machine in the registry");
    return machine;
}

WeaponController* WeaponControllerOn(engine::Transform* user) {
    WeaponController* weapons = user ? user->GetComponent<WeaponController>() : nullptr;
    KV_WARN_IF(weapons == nullptr, "a level object's user has no WeaponController");
    return weapons;
}

PlayerStateMachine* StateMachineOf(engine::Transform* user) {
    WeaponController* weapons = WeaponControllerOn(user);
    PlayerStateMachine* machine = weapons ? weapons->state.TryGet() : nullptr;
    // Warns only when the controller exists, since WeaponControllerOn has already logged a missing
    // one; each failure gives one warning.
    KV_WARN_IF(weapons != nullptr && machine == nullptr, "the user's weapon controller has no state machine");
    return machine;
}

float ClipLength(const engine::AnimationClip* clip) { return clip ? clip->length() : 0.0f; }

// `object` must not be null, as its position is read for the turn. A null `user` is allowed: the
// clip starts and the turn is left out.
void CommonUseStart(PlayerStateMachine& machine, engine::AnimationClip* clip, engine::GameObject* object,
                    engine::Transform* user) {
    machine.ExternalAction(clip, ClipLength(clip), kUseFade, object, true);
    if (user == nullptr) return;
    machine.RotateToOverTime(LookFromTo(user->position(), object->transform()->position()), kUseTurnTime);
}

engine::Quaternion LookFromTo(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector3 along = to - from;
    // The dot product is the squared distance, so 1e-12 means points closer than 1e-6. A gap of
    // 1e-7 gives 1e-14 and returns the identity, because so short a vector has no usable
    // direction.
    if (glm::dot(along, along) < 1e-12f) return engine::Quaternion(1, 0, 0, 0);
    return engine::LookRotation(along);
}

void SpawnEffect(const engine::Template* effect, const engine::Vector3& at, float lifetime) {
    if (effect == nullptr) return;
    // The removal is scheduled right at creation, so the caller has no copy to keep track of.
    if (engine::GameObject* copy = engine::Instantiate(effect, at, engine::Quaternion(1, 0, 0, 0)))
        engine::Destroy(copy, lifetime);
}

engine::Collider* ChildCollider(const engine::Transform* parent, std::string_view name) {
    engine::Transform* child = parent ? parent->Find(name) : nullptr;
    return child ? child->GetComponent<engine::Collider>() : nullptr;
}

void SetColliderEnabled(engine::Collider* collider, bool on) {
    if (collider != nullptr) collider->SetEnabled(on);
}

void GateTriggerEntered(engine::Component& trigger, const engine::Collider* other, engine::Transform* gate,
                        const engine::Message<>& message, bool autoDisable) {
    // The layer is read from the touched object itself, not from its root, so a child collider of
    // the player on another layer does not count.
    if (other == nullptr || other->gameObject()->layer() != kPlayerLayer) return;
    if (gate != nullptr) gate->gameObject()->SendMessage(message, engine::SendMessageOptions::RequireReceiver);
    else engine::Log::Error(fmt::format("gate trigger {} has no gate", trigger.name()));
    // Comes after the message and also runs when the gate is missing, so a single-use trigger logs
    // that error once and not at every entry.
    if (autoDisable) trigger.gameObject()->SetActive(false);
}

}  // namespace korvane::level_use
