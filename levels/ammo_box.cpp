/*
 * Hits are only counted, never weighed by their damage: GetDamage adds one per call, and when the
 * count reaches kHitsToOpen it calls KillBox, which switches the box over to its opened state.
 * Awake must have run before that, because it looks up the colliders, obstacle and animation that
 * KillBox switches. Parts that are absent are skipped, so a box without smoke, light or loot still
 * opens.
 */
#include "levels/ammo_box.h"

#include "engine/scene/field_codec.h"
#include "levels/level_object_use.h"

namespace korvane {

namespace {
const engine::Name kHit{"Hit"};
const engine::Name kOpen{"Open"};
}  // namespace

KV_REGISTER(AmmoBox) {
    t.Field("sparks", &AmmoBox::sparks)
        .Field("smoke", &AmmoBox::smoke)
        .Field("objLight", &AmmoBox::objLight)
        .Field("showObjectLight", &AmmoBox::showObjectLight)
        .Field("toSpawn", &AmmoBox::toSpawn)
        .Method(kGetDamage, &AmmoBox::GetDamage);
}

void AmmoBox::Awake() {
    if (engine::GameObject* glow = objLight.TryGet()) glow->SetActive(showObjectLight);
    boxAnimation = GetComponentInChildren<engine::Animation>();
    thisCollider = GetComponent<engine::Collider>();
    triggerCollider = level_use::ChildCollider(transform(), "DamRec");
    navOb = GetComponent<engine::NavMeshObstacle>();
    if (engine::GameObject* loot = toSpawn.TryGet()) loot->SetActive(false);
}

void AmmoBox::GetDamage(const DamageParams& /*damage*/) {
    // Once open, further hits give no sparks and do not count.
    if (opened) return;
    level_use::SpawnEffect(sparks, transform()->position() + engine::Vector3(0, kSparksHeight, 0), kSparksLife);
    if (engine::Animation* clips = boxAnimation.TryGet()) clips->CrossFade(kHit, 0);
    ++damageDone;
    // The fifth hit leaves damageDone at 5 and the box shut; the sixth makes it 6 and opens it.
    if (damageDone >= kHitsToOpen) KillBox();
}

void AmmoBox::KillBox() {
    opened = true;
    level_use::SpawnEffect(smoke, transform()->position(), kSmokeLife);
    if (engine::GameObject* glow = objLight.TryGet()) glow->SetActive(false);
    level_use::SetColliderEnabled(triggerCollider.TryGet(), false);
    level_use::SetColliderEnabled(thisCollider.TryGet(), false);
    if (engine::NavMeshObstacle* obstacle = navOb.TryGet()) obstacle->SetEnabled(false);
    if (engine::Animation* clips = boxAnimation.TryGet()) {
        // The same hit has just started this clip in GetDamage, so it is faded out before the open
        // clip takes over.
        clips->Blend(kHit, 0, 0);
        clips->CrossFade(kOpen, 0);
    }
    if (engine::GameObject* loot = toSpawn.TryGet()) loot->SetActive(true);
}

}  // namespace korvane
