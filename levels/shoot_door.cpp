/*
 * Counts hits on a padlock. GetDamage ignores the amount of damage, spawns sparks and takes one
 * health; the hit that brings health below zero calls KillTheLock, which starts the door's
 * animation.
 */
#include "levels/shoot_door.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/level_object_use.h"

namespace korvane {

KV_REGISTER(ShootDoor) {
    t.Field("breakParticles", &ShootDoor::breakParticles)
        .Field("sparks", &ShootDoor::sparks)
        .Field("doorAnimation", &ShootDoor::doorAnimation)
        .Method(kGetDamage, &ShootDoor::GetDamage);
}

void ShootDoor::GetDamage(const DamageParams& /*damage*/) {
    level_use::SpawnEffect(sparks, transform()->position(), kSparksLife);
    --health;
    // From 10, the tenth hit leaves 0 and the lock holds; the eleventh gives -1.
    if (health < 0) KillTheLock();
}

void ShootDoor::KillTheLock() {
    level_use::SpawnEffect(breakParticles, transform()->position(), kBreakLife);
    if (engine::Animation* door = doorAnimation.TryGet()) door->Play();
    else engine::Log::Error("a padlock has no door to open");
    // Reached without a door too, so the lock still disappears.
    gameObject()->SetActive(false);
}

}  // namespace korvane
