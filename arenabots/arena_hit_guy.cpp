/*
 * Registers the hit man's clips and his EndFStab step by name, and passes his front stab to the
 * shared melee helper.
 */
#include "arenabots/arena_hit_guy.h"

#include "arenabots/melee_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ArenaHitGuy) {
    t.Field("frontAni", &ArenaHitGuy::frontAni)
        .Field("backAni", &ArenaHitGuy::backAni)
        .Method(kEndFStab, &ArenaHitGuy::EndFStab);
}

void ArenaHitGuy::FrontStab(engine::Transform* shooter) { melee::HitManFrontStab(*this, shooter); }

}  // namespace korvane
