#include "levels/use_protocol.h"

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "interface/in_game_gui.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane::use_protocol {

PlayerStateMachine* RegistryMachine() {
    PlayerStateMachine* machine = LevelControl::playerStateMachine.TryGet();
    KV_WARN_ONCE_IF(machine == nullptr, "a level object was used with no player state machine in the registry");
    return machine;
}

WeaponController* WeaponsOf(engine::Transform* owner) {
    WeaponController* weapons = owner ? owner->gameObject()->GetComponent<WeaponController>() : nullptr;
    KV_WARN_IF(weapons == nullptr, "a level object was used by something without a weapon controller");
    return weapons;
}

PlayerStateMachine* MachineOf(WeaponController* weapons) {
    PlayerStateMachine* machine = weapons ? weapons->state.TryGet() : nullptr;
    KV_WARN_IF(weapons != nullptr && machine == nullptr, "the user's weapon controller has no state machine");
    return machine;
}

InGameGUI* GlobalGui() {
    engine::GameObject* global = engine::GameObject::Find("_global");
    return global ? global->GetComponent<InGameGUI>() : nullptr;
}

float ClipLength(const engine::AnimationClip* clip) { return clip ? clip->length() : 0.0f; }

float ClipLength(const engine::AudioClip* clip) { return clip ? clip->length() : 0.0f; }

engine::Quaternion LookFrom(const engine::Transform* from, const engine::Transform* to) {
    if (from == nullptr || to == nullptr) return engine::Quaternion(1, 0, 0, 0);
    return engine::LookRotation(to->position() - from->position());
}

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
              const engine::Transform* owner, bool turn) {
    if (machine == nullptr) return;
    machine->ExternalAction(clip, ClipLength(clip), kActionFade, caller, true);
    if (turn) machine->RotateToOverTime(LookFrom(owner, caller->transform()), kTurnTime);
}

void EndUse(PlayerStateMachine* machine) {
    if (machine != nullptr) machine->EndExternalAction(true);
}

}  // namespace korvane::use_protocol
