/*
 * Registers the grenade's settings and two of its methods, and hands the throw, the blast and the
 * light to steps that work on the grenade passed to them. Awake collects its parts and Start its
 * mesh renderer, which hiding and showing then use.
 */
#include "player/zil_grenade.h"

#include "engine/scene/field_codec.h"
#include "player/boss_grenade_steps.h"

namespace korvane {

KV_REGISTER(ZilGrenade) {
    t.Field("explosionRadius", &ZilGrenade::explosionRadius)
        .Field("explosionFalloff", &ZilGrenade::explosionFalloff)
        .Field("layer", &ZilGrenade::layer)
        .Field("explosionTime", &ZilGrenade::explosionTime)
        .Method(kExplode, &ZilGrenade::Explode)
        .Method(kLightOff, &ZilGrenade::LightOff);
}

void ZilGrenade::Awake() { FindBossGrenadeParts(*this); }
void ZilGrenade::Start() { grenadeRenderer = GetComponent<engine::MeshRenderer>(); }
void ZilGrenade::Throw(const engine::Vector3& dir) { ThrowBossGrenade(*this, dir); }
void ZilGrenade::Explode() { ExplodeBossGrenade(*this); }
void ZilGrenade::LightOff() { BossGrenadeLightOff(*this); }
// Hiding and showing differ only in the flag; both pass on whatever TryGet yields.
void ZilGrenade::MakeFullyInactive() { ShowExplosive(grenadeSpot.TryGet(), grenadeRenderer.TryGet(), false); }
void ZilGrenade::MakeActive() { ShowExplosive(grenadeSpot.TryGet(), grenadeRenderer.TryGet(), true); }

}  // namespace korvane
