/*
 * Turns a BlastRecipe into its effects and sends damage and noise as messages to the objects whose
 * colliders lie in a sphere. Detonate runs sound, flash, noise and particles first and the hits
 * last, using BlastDamage and BlastPush for each hit.
 */
#include "player/blast.h"

#include <algorithm>

#include "core/damage_params.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "player/player_messages.h"

namespace korvane {

namespace {
constexpr int kHearingMask = 1 << 13;
constexpr float kLightTime = 0.1f;
constexpr float kParticlesLifetime = 2;
}  // namespace

float BlastDamage(const BlastRecipe& recipe, float distance) {
    // With damage 150 and falloff 1.5 this gives 100 at 1 m, 25 at 4 m and at most 1000, reached
    // at 0.1 m and nearer. A falloff of zero would divide by zero.
    return recipe.damage / (std::max(distance, kBlastMinDistance) * recipe.falloff);
}

float BlastPush(float distance) { return kBlastPush / std::max(distance, kBlastMinDistance); }

void SendNoise(engine::Transform* source, float range, float panicForce) {
    KV_FAIL_IF(source == nullptr, , "a noise without a source");
    const SoundParemeters noise(source, panicForce);
    // A body with several colliders in reach hears it once per collider.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(source->position(), range, kHearingMask))
        collider->gameObject()->SendMessage(kHearSound, noise, engine::SendMessageOptions::DontRequireReceiver);
}

void Detonate(const BlastRecipe& recipe) {
    KV_FAIL_IF(recipe.owner == nullptr, , "an explosion without an explosive");
    engine::Transform* source = recipe.owner->transform();
    // Taken once, so the burst and all the hit distances share one centre even if a receiver moves
    // the explosive.
    const engine::Vector3 at = source->position();
    if (recipe.audio != nullptr) recipe.audio->Play();
    if (recipe.light != nullptr) {
        recipe.light->gameObject()->SetActive(true);
        // The owner must register this method and still exist 0.1 s from now, or the light is not
        // switched off.
        recipe.owner->Invoke(kLightOff, kLightTime);
    }
    if (recipe.loud) SendNoise(source, 2 * recipe.radius, kBlastPanic);
    if (recipe.particles != nullptr) {
        if (engine::GameObject* burst = engine::Instantiate(recipe.particles, at, engine::kIdentity))
            engine::Destroy(burst, kParticlesLifetime);
    }
    // A body with several hit boxes in reach is hit once per hit box.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(at, recipe.radius, recipe.layerMask)) {
        engine::GameObject* target = collider->gameObject();
        const engine::Vector3 point = target->transform()->position();
        // Measured to the target's origin, not to the collider's nearest point, so a large body
        // touched at the edge can have a distance above the radius and still take reduced damage.
        const float d = glm::length(point - at);
        target->SendMessage(kGetDamage, DamageParams(source, point, BlastPush(d), BlastDamage(recipe, d)),
                            engine::SendMessageOptions::DontRequireReceiver);
    }
}

}  // namespace korvane
