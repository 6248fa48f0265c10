/*
 * Hands a melee kind's wake-up, frame, mode, stab and hit hooks to the shared lumberjack and melee
 * steps, which work on the bot passed to them. The jump attack is the one state written here: it
 * is put in currentAction, polls the shared leap each frame, and on its end goes back to the
 * base's chase.
 */
#include "arenabots/ambush_lumberjack.h"

#include "arenabots/lumberjack_modes.h"
#include "arenabots/melee_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(AmbushLumberjack) {
    t.Field("jumpAttackAnimation", &AmbushLumberjack::jumpAttackAnimation)
        .Field("rageMode", &AmbushLumberjack::rageMode)
        .Field("rageHealth", &AmbushLumberjack::rageHealth)
        .Field("frontAni", &AmbushLumberjack::frontAni)
        .Method(kEndStab, &AmbushLumberjack::EndStab);
    KV_STATE(AmbushLumberjack, AttackingInAir);
}

void AmbushLumberjack::LegacyAwake() { melee::AddJumpClip(*this, jumpAttackAnimation); }
void AmbushLumberjack::LegacyUpdate() { lumberjack::UpdateMode(*this); }
void AmbushLumberjack::setBotUp() { lumberjack::SetBotUp(*this); }
void AmbushLumberjack::SetCalmMode() { lumberjack::SetCalmMode(*this); }
void AmbushLumberjack::SetRageMode() { lumberjack::SetRageMode(*this); }
void AmbushLumberjack::MakeSimpleAttack() { lumberjack::MakeSimpleAttack(*this); }

// Either stab gets the front reaction, and the lumberjack always lives.
void AmbushLumberjack::BackStab(engine::Transform* shooter) {
    melee::LumberjackStab(*this, shooter, frontStabAnimation);
}
void AmbushLumberjack::FrontStab(engine::Transform* shooter) {
    melee::LumberjackStab(*this, shooter, frontStabAnimation);
}
void AmbushLumberjack::EndStab() { melee::LumberjackEndStab(*this); }
void AmbushLumberjack::GetHit(engine::Transform* /*shooter*/) { melee::LumberjackGetHit(*this); }

void AmbushLumberjack::MakeJumpAttack() {
    melee::BeginLeap(*this, jumpAttackAnimation);
    // From here the base's Update calls AttackingInAir each frame, until that state itself sets
    // another.
    currentAction.Set(this, &AmbushLumberjack::AttackingInAir);
}

void AmbushLumberjack::AttackingInAir() {
    // While the leap goes on nothing else is touched, so the bot neither repaths nor strikes in
    // the air.
    if (!melee::Leaping(*this, jumpAttackAnimation, lumberjack::kLeapSpeed)) return;
    // The reach is set before the chase resumes, since Following compares the target's distance
    // with attackDistance to decide on the next strike.
    attackDistance = lumberjack::kCalmReach;
    Follow();
}

// An ambush pays nothing and counts for no wave.
void AmbushLumberjack::KillMain() {
    // A body already marked dead is left alone, so a second kill does not repeat the death cry and
    // shutdown.
    if (!Dead()) DieQuietly();
}
}  // namespace korvane
