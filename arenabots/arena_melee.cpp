/*
 * Chooses between a leap and a simple attack by the distance to the target, and runs the leap as a
 * state that gives way to the chase when the shared helper reports its end.
 */
#include "arenabots/arena_melee.h"

#include "arenabots/melee_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ArenaMelee) {
    t.Field("frontAni", &ArenaMelee::frontAni)
        .Field("backAni", &ArenaMelee::backAni)
        .Field("jumpAttackAnimation", &ArenaMelee::jumpAttackAnimation);
    KV_STATE(ArenaMelee, AttackingInAir);
}

void ArenaMelee::LegacyAwake() { melee::AddJumpClip(*this, jumpAttackAnimation); }

// It leaps only where the template's reach goes past the leap distance.
void ArenaMelee::BotAttack() {
    // The comparison is strict: at exactly 1.5 m he makes the simple attack.
    if (TargetDistance() > kLeapBeyond) MakeJumpAttack();
    else MakeSimpleAttack();
}

void ArenaMelee::MakeJumpAttack() {
    melee::BeginLeap(*this, jumpAttackAnimation);
    currentAction.Set(this, &ArenaMelee::AttackingInAir);
}

void ArenaMelee::AttackingInAir() {
    if (melee::Leaping(*this, jumpAttackAnimation, kLeapSpeed)) Follow();
}

}  // namespace korvane
