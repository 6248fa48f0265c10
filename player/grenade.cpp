/*
 * Runs the grenade on two delayed messages. Throw launches the body and queues WarnSphere and
 * Explode, which are registered below under the names Invoke uses. Explode hands the radius,
 * damage, falloff and mask to Detonate, then hides the model; the component stays, and MakeActive
 * can show the model again. Awake has to find the parts first, since Throw needs the rigidbody.
 */
#include "player/grenade.h"

#include "core/core_messages.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "player/explosive_body.h"
#include "player/player_messages.h"

namespace korvane {

namespace {
// A bit mask, not a layer number: bit 13 selects layer 13.
constexpr int kLivingBodyMask = 1 << 13;
}

KV_REGISTER(Grenade) {
    t.Field("explosionRadius", &Grenade::explosionRadius)
        .Field("explosionFalloff", &Grenade::explosionFalloff)
        .Field("layer", &Grenade::layer)
        .Method(kWarnSphere, &Grenade::WarnSphere)
        .Method(kExplode, &Grenade::Explode)
        .Method(kLightOff, &Grenade::LightOff)
        .Method(kRenew, &Grenade::Renew);
}

void Grenade::Awake() {
    FindExplosiveParts(*this, {thisRigidbody, lightObj, grenadeSpot, explosionParticles, grenadeRenderer, audSrc},
                       true);
}

void Grenade::Start() { grenadeRenderer = GetComponent<engine::MeshRenderer>(); }

void Grenade::Throw(const engine::Vector3& dir) {
    LaunchExplosive(*this, thisRigidbody.TryGet(), dir);
    // Both delays count from the throw, so with 1 and 1.5 s a warned soldier has half a second to
    // run.
    Invoke(kWarnSphere, kWarnAfter);
    Invoke(kExplode, kFuse);
}

void Grenade::WarnSphere() {
    for (engine::Collider* body :
         engine::Physics::OverlapSphere(transform()->position(), explosionRadius, kLivingBodyMask)) {
        // The mask selects by layer, the tag narrows that to soldiers. An object with two
        // colliders in range gets the message twice.
        if (!body->CompareTag("Swat")) continue;
        body->gameObject()->SendMessage(kRunFromGrenade, transform(), engine::SendMessageOptions::DontRequireReceiver);
    }
}

void Grenade::Explode() {
    Detonate({.owner = this,
              .audio = audSrc.TryGet(),
              .light = lightObj.TryGet(),
              .particles = explosionParticles,
              .radius = explosionRadius,
              .damage = kDamage,
              .falloff = explosionFalloff,
              .layerMask = layer,
              .loud = true});
    MakeFullyInactive();
}

void Grenade::LightOff() {
    if (auto* light = lightObj.TryGet()) light->gameObject()->SetActive(false);
}

void Grenade::MakeFullyInactive() { ShowExplosive(grenadeSpot.TryGet(), grenadeRenderer.TryGet(), false); }
void Grenade::MakeActive() { ShowExplosive(grenadeSpot.TryGet(), grenadeRenderer.TryGet(), true); }

// Noise carries twice as far as the blast: 10 at the default radius of 5.
void Grenade::LoudSphere() { SendNoise(transform(), 2 * explosionRadius, kBlastPanic); }

}  // namespace korvane
