#pragma once
// The one explosion recipe of every explosive: sound, a 0.1 s light flash,
// the particle burst, damage and push falling off with distance to every
// collider of a mask in a sphere, and for the player's explosives a noise
// that enemies hear. Also the noise alone, which the player's steps and
// shots make too.
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/transform.h"

namespace korvane {

inline constexpr const char* kExplosionParticles = "Prefabs/Particles/GrenadeExplosion";
// Bodies nearer than this are hurt and pushed as if this near: the fall-off divides by the distance.
inline constexpr float kBlastMinDistance = 0.1f;
inline constexpr float kBlastPush = 10;
inline constexpr float kBlastPanic = 20;
inline constexpr int kBlastDefaultMask = 6400;  // the player, bot hit boxes, dead or hidden bodies

struct BlastRecipe {
    engine::Component* owner = nullptr;  // the explosive; its transform is the hit's source
    engine::AudioSource* audio = nullptr;
    engine::Transform* light = nullptr;  // shown for 0.1 s; the owner answers "LightOff"
    const engine::Template* particles = nullptr;
    float radius = 5;
    float damage = 150;  // at 1 m before the fall-off divisor
    float falloff = 1.5f;
    int layerMask = kBlastDefaultMask;
    bool loud = true;  // the player's explosives are heard at twice the radius
};

// Damage at distance d: damage / (max(d, 0.1) x falloff); push 10 / max(d, 0.1).
float BlastDamage(const BlastRecipe& recipe, float distance);
float BlastPush(float distance);
// The recipe's steps in order; what the explosive hides afterwards is its own.
void Detonate(const BlastRecipe& recipe);
// "HearSound" with the source and panic to every collider on layer 13 within `range` of the source.
void SendNoise(engine::Transform* source, float range, float panicForce);

}  // namespace korvane
