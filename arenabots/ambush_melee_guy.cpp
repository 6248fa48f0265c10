#include "arenabots/ambush_melee_guy.h"

#include "arenabots/melee_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(AmbushMeleeGuy) {
    t.Field("frontAni", &AmbushMeleeGuy::frontAni)
        .Field("backAni", &AmbushMeleeGuy::backAni)
        .Field("jumpAttackAnimation", &AmbushMeleeGuy::jumpAttackAnimation);
    KV_STATE(AmbushMeleeGuy, AttackingInAir);
}

void AmbushMeleeGuy::LegacyAwake() { melee::AddJumpClip(*this, jumpAttackAnimation); }

// It leaps only where the template's reach goes past the leap distance.
void AmbushMeleeGuy::BotAttack() {
    if (TargetDistance() > kLeapBeyond) MakeJumpAttack();
    else MakeSimpleAttack();
}

void AmbushMeleeGuy::MakeJumpAttack() {
    melee::BeginLeap(*this, jumpAttackAnimation);
    currentAction.Set(this, &AmbushMeleeGuy::AttackingInAir);
}

void AmbushMeleeGuy::AttackingInAir() {
    if (melee::Leaping(*this, jumpAttackAnimation, kLeapSpeed)) Follow();
}

// An ambush pays nothing and counts for no wave.
void AmbushMeleeGuy::KillMain() {
    if (!Dead()) DieQuietly();
}
}  // namespace korvane
