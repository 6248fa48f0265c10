/*
 * Finds an explosive's parts, throws its body and toggles its visible pieces. ExplosiveParts holds
 * references to the owner's own fields, so whatever is found here lands directly in the component,
 * and parts already set are kept.
 */
#include "player/explosive_body.h"

#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "player/blast.h"

namespace korvane {

namespace {
constexpr float kTumbleTorque = -180;
}

void FindExplosiveParts(engine::Component& owner, const ExplosiveParts& parts, bool withSpot) {
    if (!parts.light) parts.light = owner.transform()->Find("Light");
    if (withSpot && !parts.spot) parts.spot = owner.transform()->Find("Spotter");
    if (parts.particles == nullptr) parts.particles = engine::Resources::Load<engine::Template>(kExplosionParticles);
    KV_WARN_IF(parts.particles == nullptr, "no explosion particles {}", kExplosionParticles);
    if (!parts.renderer) parts.renderer = owner.GetComponent<engine::MeshRenderer>();
    if (!parts.body) parts.body = owner.GetComponent<engine::Rigidbody>();
    if (!parts.audio) parts.audio = owner.GetComponent<engine::AudioSource>();
}

void LaunchExplosive(engine::Component& owner, engine::Rigidbody* body, const engine::Vector3& impulse) {
    // A grenade thrown again before it went off starts a new fuse.
    owner.CancelInvoke();
    // Pending invokes are already cancelled at this point. The return ends only the launch:
    // ThrowBossGrenade still starts its fuse, so a grenade with no body goes off where it is.
    KV_FAIL_IF(body == nullptr, , "the explosive '{}' has no rigid body: it is not thrown", owner.gameObject()->name());
    // Clears the motion left from before, so the new speed comes from the impulse alone.
    body->SetVelocity(engine::Vector3(0.0f));
    body->AddForce(impulse, engine::ForceMode::Impulse);
    body->AddTorque(owner.transform()->forward() * kTumbleTorque);
}

void ShowExplosive(engine::Transform* spot, engine::MeshRenderer* renderer, bool shown) {
    if (spot != nullptr) spot->gameObject()->SetActive(shown);
    // Only the renderer is disabled, not the owner's object, which stays active for the calls
    // still due.
    if (renderer != nullptr) renderer->SetEnabled(shown);
}

}  // namespace korvane
