#include "enemies/ubot.h"

#include "core/object_pools.h"
#include "enemies/ubot_animation.h"
#include "engine/scene/field_codec.h"

namespace korvane {

// The designer's fields; the rest is taken or worked out at run time. States
// are named so that logs and tests can tell them.
KV_REGISTER(Ubot) {
    t.Field("wasBornInEditor", &Ubot::wasBornInEditor)
        .Field("randomPart", &Ubot::randomPart)
        .Field("weapon", &Ubot::weapon)
        .Field("mask", &Ubot::mask)
        .Field("mute", &Ubot::mute)
        .Field("waitAtStart", &Ubot::waitAtStart)
        .Field("enemies", &Ubot::enemies)
        .Field("attackDistance", &Ubot::attackDistance)
        .Field("walkSpeed", &Ubot::walkSpeed)
        .Field("runSpeed", &Ubot::runSpeed)
        .Field("foes", &Ubot::foes)
        .Field("reaction", &Ubot::reaction)
        .Field("stabReaction", &Ubot::stabReaction)
        .Field("enemyIsWaitingAtPlace", &Ubot::enemyIsWaitingAtPlace)
        .Field("enemyMustRun", &Ubot::enemyMustRun);
    KV_STATE(Ubot, Wait);
    KV_STATE(Ubot, Idling);
    KV_STATE(Ubot, Patroling);
    KV_STATE(Ubot, Confusion);
    KV_STATE(Ubot, RunningToSoundSource);
    KV_STATE(Ubot, Pursuiting);
    KV_STATE(Ubot, RunOnProbablisticVector);
    KV_STATE(Ubot, AimingProcess);
    KV_STATE(Ubot, InAiming);
    KV_STATE(Ubot, FindingReloadPlace);
    KV_STATE(Ubot, Hiding);
    KV_STATE(Ubot, Reloading);
    KV_STATE(Ubot, TurningToTarget);
    KV_STATE(Ubot, GettingHit);
    KV_STATE(Ubot, TurningToPath);
    KV_STATE(Ubot, StoppingFromRun);
}

Ubot::Ubot() {
    currentAction.Set(this, &Ubot::Wait);
    nextAction.Set(this, &Ubot::Wait);
}

engine::Routine Ubot::GetConfused() { co_return; }
engine::Routine Ubot::BackStab(engine::Transform* /*stabber*/) { co_return; }
engine::Routine Ubot::FrontStab(engine::Transform* /*stabber*/) { co_return; }

}  // namespace korvane
