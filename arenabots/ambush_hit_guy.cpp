#include "arenabots/ambush_hit_guy.h"

#include "arenabots/melee_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(AmbushHitGuy) {
    t.Field("frontAni", &AmbushHitGuy::frontAni)
        .Field("backAni", &AmbushHitGuy::backAni)
        .Method(kEndFStab, &AmbushHitGuy::EndFStab);
}

void AmbushHitGuy::FrontStab(engine::Transform* shooter) { melee::HitManFrontStab(*this, shooter); }

// An ambush pays nothing and counts for no wave.
void AmbushHitGuy::KillMain() {
    if (!Dead()) DieQuietly();
}
}  // namespace korvane
