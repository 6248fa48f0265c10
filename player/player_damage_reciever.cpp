#include "player/player_damage_reciever.h"

#include "core/global.h"
#include "core/statics_reset.h"
#include "engine/scene/field_codec.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "player/sound_manager.h"

namespace korvane {

// "GetDamage" and "Kill" come from hazards, enemies and the fall watcher; the
// heal clip calls InjectHealthPack by its event.
KV_REGISTER(PlayerDamageReciever) {
    t.Field("health", &PlayerDamageReciever::health)
        .Method(kGetDamage, &PlayerDamageReciever::GetDamage)
        .Method(kKill, &PlayerDamageReciever::Kill)
        .Method(kInjectHealthPack, &PlayerDamageReciever::InjectHealthPack);
}

void PlayerDamageReciever::Awake() {
    StaticsReset::SceneFilling();
    Global::damRec = this;
}

void PlayerDamageReciever::GetDamage(const DamageParams& params) {
    if (dead) return;
    health -= params.damage;
    if (auto* sounds = GetComponent<SoundManager>()) sounds->PlayerHitSound();
    if (health <= 0) Kill();
}

void PlayerDamageReciever::Kill() {
    // Traps, bosses and the fall watcher may all kill in one frame: die once.
    if (dead) return;
    dead = true;
    if (auto* sounds = GetComponent<SoundManager>()) sounds->PlayerDeathSound();
    if (auto* machine = GetComponent<PlayerStateMachine>()) machine->KillMain();
}

}  // namespace korvane
