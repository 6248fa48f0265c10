/*
 * Binds the lumberjack to two sets of shared helpers: the lumberjack ones run its modes, setup and
 * simple attack, the melee ones its stabs, hits and leap. The leap is a state of its own, entered
 * by MakeJumpAttack and left by AttackingInAir once the helper reports its end.
 */
#include "arenabots/arena_lumberjack.h"

#include "arenabots/lumberjack_modes.h"
#include "arenabots/melee_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ArenaLumberjack) {
    t.Field("jumpAttackAnimation", &ArenaLumberjack::jumpAttackAnimation)
        .Field("rageMode", &ArenaLumberjack::rageMode)
        .Field("rageHealth", &ArenaLumberjack::rageHealth)
        .Field("frontAni", &ArenaLumberjack::frontAni)
        .Method(kEndStab, &ArenaLumberjack::EndStab);
    // AttackingInAir is registered as a state because currentAction is set to it.
    KV_STATE(ArenaLumberjack, AttackingInAir);
}

void ArenaLumberjack::LegacyAwake() { melee::AddJumpClip(*this, jumpAttackAnimation); }
void ArenaLumberjack::LegacyUpdate() { lumberjack::UpdateMode(*this); }
void ArenaLumberjack::setBotUp() { lumberjack::SetBotUp(*this); }
void ArenaLumberjack::SetCalmMode() { lumberjack::SetCalmMode(*this); }
void ArenaLumberjack::SetRageMode() { lumberjack::SetRageMode(*this); }
void ArenaLumberjack::MakeSimpleAttack() { lumberjack::MakeSimpleAttack(*this); }

// Either stab gets the front reaction, and the lumberjack always lives.
void ArenaLumberjack::BackStab(engine::Transform* shooter) {
    melee::LumberjackStab(*this, shooter, frontStabAnimation);
}
void ArenaLumberjack::FrontStab(engine::Transform* shooter) {
    melee::LumberjackStab(*this, shooter, frontStabAnimation);
}
void ArenaLumberjack::EndStab() { melee::LumberjackEndStab(*this); }
void ArenaLumberjack::GetHit(engine::Transform* /*shooter*/) { melee::LumberjackGetHit(*this); }

void ArenaLumberjack::MakeJumpAttack() {
    melee::BeginLeap(*this, jumpAttackAnimation);
    currentAction.Set(this, &ArenaLumberjack::AttackingInAir);
}

void ArenaLumberjack::AttackingInAir() {
    // False means the leap goes on, so the state stays and runs again.
    if (!melee::Leaping(*this, jumpAttackAnimation, lumberjack::kLeapSpeed)) return;
    // The reach goes back to the calm value after each leap, before the chase resumes.
    attackDistance = lumberjack::kCalmReach;
    Follow();
}

}  // namespace korvane
