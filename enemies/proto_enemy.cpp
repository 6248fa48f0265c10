/*
 * Links message names to the base's virtual methods, so a derived kind's override answers in place
 * of the one here; apart from that, it only revives a body through its health component.
 */
#include "enemies/proto_enemy.h"

#include "core/core_messages.h"
#include "enemies/enemy_messages.h"
#include "enemies/main_damage_reciever.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ProtoEnemy) {
    t.Method(kKillMain, &ProtoEnemy::KillMain)
        .Method(kMainRevive, &ProtoEnemy::MainRevive)
        .Method(kMakeEnemyRun, &ProtoEnemy::makeEnemyRun)
        .Method(kMakeEnemyWait, &ProtoEnemy::makeEnemyWait)
        .Method(kApplyMultiplyers, &ProtoEnemy::ApplyMultiplyers);
}

MainDamageReciever* ProtoEnemy::Health() const { return GetComponent<MainDamageReciever>(); }

void ProtoEnemy::MainRevive() {
    // A body without the component reports this and stays as it is.
    MainDamageReciever* rec = Health();
    KV_FAIL_IF(!rec, , "'{}' has no MainDamageReciever to revive", gameObject()->name());
    rec->Revive();
}

}  // namespace korvane
