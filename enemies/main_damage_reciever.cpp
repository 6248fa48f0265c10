#include "enemies/main_damage_reciever.h"

#include "core/level_control.h"
#include "enemies/enemy_messages.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
// A dead body waits this long before it may come back.
constexpr float kRespawnDelay = 2.0f;
}  // namespace

KV_REGISTER(MainDamageReciever) {
    t.Field("defaultHealth", &MainDamageReciever::defaultHealth)
        .Field("health", &MainDamageReciever::health)
        .Field("wasBornInEditor", &MainDamageReciever::wasBornInEditor)
        .Method(kSetToRespawn, &MainDamageReciever::SetToRespawn);
}

void MainDamageReciever::Hurt(float damage) {
    health -= damage;
    if (health <= 0) Kill();
}

void MainDamageReciever::Kill() {
    // The handlers still see the body alive, so they act on the first death only.
    gameObject()->SendMessage(kKillMain);
    BotKill();
}

void MainDamageReciever::BotKill() {
    if (!dead) Invoke(kSetToRespawn, kRespawnDelay);
    dead = true;
}

void MainDamageReciever::SetToRespawn() {
    // A body revived in the meantime must not join the line.
    if (!dead || wasBornInEditor) return;
    LevelControl::SetToRespawnLine();
    readyToRespawn = true;
}

void MainDamageReciever::Revive() {
    dead = false;
    readyToRespawn = false;
    health = defaultHealth;
}

}  // namespace korvane
