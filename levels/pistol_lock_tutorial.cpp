/*
 * GetDamage counts the hits down and, once the count falls below zero, KillTheLock strikes the
 * breaking effect, unlocks the doors and switches the lock's object off.
 */
#include "levels/pistol_lock_tutorial.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"

namespace korvane {

KV_REGISTER(PistolLockTutorial) {
    t.Field("breakParticles", &PistolLockTutorial::breakParticles)
        .Field("sparks", &PistolLockTutorial::sparks)
        .Field("doors", &PistolLockTutorial::doors)
        .Method(kGetDamage, &PistolLockTutorial::GetDamage);
}

void PistolLockTutorial::Burst(const engine::Template* effect, float life) {
    if (!effect) return;
    // The effect gets its end set as it is made, so the lock need not keep track of it.
    if (auto* burst = engine::Instantiate(effect, transform()->position(), engine::kIdentity))
        engine::Destroy(burst, life);
}

void PistolLockTutorial::GetDamage(const DamageParams& /*damage*/) {
    Burst(sparks, kSparksLife);
    --health;
    // From the default health of 2 the hits leave 1, 0 and -1, so the third one breaks it.
    if (health < 0) KillTheLock();
}

void PistolLockTutorial::KillTheLock() {
    Burst(breakParticles, kBreakLife);
    KV_WARN_IF(doors.size() < kLockedDoors, "the lock {} holds {} doors, not {}", gameObject()->name(), doors.size(),
               kLockedDoors);
    // A third listed door would stay as it is, and a shorter list is worked through to its end.
    const size_t count = std::min<size_t>(doors.size(), kLockedDoors);
    for (size_t i = 0; i < count; ++i)
        if (GenericDoor* door = doors[i].TryGet()) door->UnlockDoor();
    gameObject()->SetActive(false);
}

}  // namespace korvane
