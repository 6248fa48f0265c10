/*
 * Answers a damage message with sparks and then KillTrap, which plays the sound and the jaws,
 * turns two child colliders off and schedules the removal. The amount of damage is not looked at.
 */
#include "levels/trap_enemy.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "levels/level_object_use.h"

namespace korvane {

KV_REGISTER(TrapEnemy) {
    t.Field("sparks", &TrapEnemy::sparks)
        .Field("trapAudio", &TrapEnemy::trapAudio)
        .Method(kGetDamage, &TrapEnemy::GetDamage);
}

void TrapEnemy::GetDamage(const DamageParams& /*damage*/) {
    level_use::SpawnEffect(sparks, transform()->position(), kSparksLife);
    // Must come before KillTrap, which plays whatever trapAnimation holds.
    trapAnimation = GetComponentInChildren<engine::Animation>();
    KillTrap();
}

void TrapEnemy::KillTrap() {
    if (engine::AudioSource* snap = trapAudio.TryGet()) snap->Play();
    thisCollider = level_use::ChildCollider(transform(), "DamRec");
    triggerCollider = level_use::ChildCollider(transform(), "Trigger");
    // Switched off at once, because the object stays in the scene for kRemoveAfter seconds more.
    level_use::SetColliderEnabled(thisCollider.TryGet(), false);
    level_use::SetColliderEnabled(triggerCollider.TryGet(), false);
    if (engine::Animation* jaws = trapAnimation.TryGet()) jaws->Play();
    engine::Destroy(gameObject(), kRemoveAfter);
}

}  // namespace korvane
