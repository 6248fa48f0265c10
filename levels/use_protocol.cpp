/*
 * Gathers the small steps that usable level objects share. StartUse and EndUse bracket one use on
 * the player's state machine and do nothing without one; the others are look-ups and null-tolerant
 * helpers, so a failed look-up can be passed straight on.
 */
#include "levels/use_protocol.h"

#include "engine/base/log.h"
#include "interface/in_game_gui.h"
#include "levels/level_object_use.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane::use_protocol {

PlayerStateMachine* MachineOf(WeaponController* weapons) {
    PlayerStateMachine* machine = weapons ? weapons->state.TryGet() : nullptr;
    // Warns only when there is a controller without a machine; a null controller gives null
    // silently.
    KV_WARN_IF(weapons != nullptr && machine == nullptr, "the user's weapon controller has no state machine");
    return machine;
}

InGameGUI* GlobalGui() {
    // Searched by name on each call, with nothing cached.
    engine::GameObject* global = engine::GameObject::Find("_global");
    return global ? global->GetComponent<InGameGUI>() : nullptr;
}

// No clip counts as 0 seconds, so a delay taken from it does not wait.
float SoundLength(const engine::AudioClip* clip) { return clip ? clip->length() : 0.0f; }

engine::Transform* Child(const engine::Transform* parent, std::string_view name) {
    return parent ? parent->Find(name) : nullptr;
}

void SetActive(engine::Transform* t, bool active) {
    if (t != nullptr) t->gameObject()->SetActive(active);
}

void PlayOnce(engine::AudioSource* source, engine::AudioClip* clip) {
    if (source != nullptr && clip != nullptr) source->PlayOneShot(clip);
}

void StartUse(PlayerStateMachine* machine, engine::AnimationClip* clip, engine::GameObject* caller,
              engine::Transform* owner, bool turn) {
    if (machine == nullptr) return;
    // Only the turning path uses the owner. The plain one starts the action for the clip's length
    // and leaves the player's facing alone.
    if (turn) level_use::CommonUseStart(*machine, clip, caller, owner);
    else machine->ExternalAction(clip, level_use::ClipLength(clip), level_use::kUseFade, caller, true);
}

void EndUse(PlayerStateMachine* machine) {
    if (machine != nullptr) machine->EndExternalAction(true);
}

}  // namespace korvane::use_protocol
