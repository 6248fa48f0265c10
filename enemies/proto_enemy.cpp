#include "enemies/proto_enemy.h"

#include "core/core_messages.h"
#include "enemies/enemy_messages.h"
#include "enemies/main_damage_reciever.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ProtoEnemy) {
    t.Method(kKillMain, &ProtoEnemy::KillMain)
        .Method(kMainRevive, &ProtoEnemy::MainRevive)
        .Method(kMakeEnemyRun, &ProtoEnemy::makeEnemyRun)
        .Method(kMakeEnemyWait, &ProtoEnemy::makeEnemyWait)
        .Method(kApplyMultiplyers, &ProtoEnemy::ApplyMultiplyers);
}

void ProtoEnemy::Awake() { mainDamageRec = GetComponent<MainDamageReciever>(); }

void ProtoEnemy::MainRevive() {
    if (auto* rec = mainDamageRec.get()) rec->Revive();
}

}  // namespace korvane
