/*
 * Hands the main steps of the grenade's life to templates that also serve the boss grenade. Throw
 * launches the body and starts a fuse of explosionTime seconds; the fuse calls Explode, which
 * blasts and hides the grenade, and the blast in turn has LightOff called to end the flash.
 */
#include "player/arena_zil_grenade.h"

#include "engine/scene/field_codec.h"
#include "player/boss_grenade_steps.h"

namespace korvane {

KV_REGISTER(ArenaZilGrenade) {
    // Explode and LightOff are invoked by name after a delay, so both have to be registered here.
    t.Field("explosionRadius", &ArenaZilGrenade::explosionRadius)
        .Field("explosionFalloff", &ArenaZilGrenade::explosionFalloff)
        .Field("layer", &ArenaZilGrenade::layer)
        .Field("explosionTime", &ArenaZilGrenade::explosionTime)
        .Method(kExplode, &ArenaZilGrenade::Explode)
        .Method(kLightOff, &ArenaZilGrenade::LightOff);
}

void ArenaZilGrenade::Awake() { FindBossGrenadeParts(*this); }
void ArenaZilGrenade::Start() { grenadeRenderer = GetComponent<engine::MeshRenderer>(); }
void ArenaZilGrenade::Throw(const engine::Vector3& dir) { ThrowBossGrenade(*this, dir); }
void ArenaZilGrenade::Explode() { ExplodeBossGrenade(*this); }
void ArenaZilGrenade::LightOff() { BossGrenadeLightOff(*this); }
void ArenaZilGrenade::MakeFullyInactive() { ShowExplosive(grenadeSpot.TryGet(), grenadeRenderer.TryGet(), false); }
void ArenaZilGrenade::MakeActive() { ShowExplosive(grenadeSpot.TryGet(), grenadeRenderer.TryGet(), true); }

}  // namespace korvane
