/*
 * Carries a grenade from finding its parts through throw and blast to the end of the flash,
 * reading its fields directly. G must therefore supply the part references, the explosion
 * settings, kDamage, kRemovedAfter and MakeFullyInactive.
 */
#pragma once
// The steps the boss grenade and its arena twin share: they differ only in
// their numbers.
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "player/blast.h"
#include "player/explosive_body.h"
#include "player/player_messages.h"

namespace korvane {

template <class G>
void FindBossGrenadeParts(G& g) {
    FindExplosiveParts(
        g, {g.thisRigidbody, g.lightObj, g.grenadeSpot, g.explosionParticles, g.grenadeRenderer, g.audSrc}, true);
}

template <class G>
void ThrowBossGrenade(G& g, const engine::Vector3& dir) {
    LaunchExplosive(g, g.thisRigidbody.TryGet(), dir);
    // Must follow the launch, which cancels pending invokes and would take this fuse with them.
    g.Invoke(kExplode, static_cast<float>(g.explosionTime));
}

template <class G>
void ExplodeBossGrenade(G& g) {
    Detonate({.owner = &g,
              .audio = g.audSrc.TryGet(),
              .light = g.lightObj.TryGet(),
              .particles = g.explosionParticles,
              .radius = g.explosionRadius,
              .damage = G::kDamage,
              .falloff = g.explosionFalloff,
              .layerMask = g.layer,
              .loud = false});
    g.MakeFullyInactive();
    // Hidden at once but destroyed later, because the delayed LightOff call still needs the
    // component; kRemovedAfter has to exceed the flash time.
    engine::Destroy(g.gameObject(), G::kRemovedAfter);
}

template <class G>
void BossGrenadeLightOff(G& g) {
    if (auto* light = g.lightObj.TryGet()) light->gameObject()->SetActive(false);
}

}  // namespace korvane
