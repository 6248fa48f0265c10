/*
 * Turns a trigger contact into a blast. OnTriggerEnter calls Explode, which passes the blast's
 * numbers to Detonate and then calls MakeFullyInactive to hide the projectile and schedule its
 * removal. There is no fuse here, so the contact is what starts this sequence.
 */
#include "player/launcher_grenade.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "player/explosive_body.h"
#include "player/player_messages.h"

namespace korvane {

KV_REGISTER(LauncherGrenade) {
    t.Field("thisRigidbody", &LauncherGrenade::thisRigidbody)
        .Field("explosionRadius", &LauncherGrenade::explosionRadius)
        .Field("lightObj", &LauncherGrenade::lightObj)
        .Field("grenadeRenderer", &LauncherGrenade::grenadeRenderer)
        .Field("explosionFalloff", &LauncherGrenade::explosionFalloff)
        .Field("layer", &LauncherGrenade::layer)
        .Field("audSrc", &LauncherGrenade::audSrc)
        .Field("thisCollider", &LauncherGrenade::thisCollider)
        .Method(kLightOff, &LauncherGrenade::LightOff);
}

void LauncherGrenade::Start() {
    // The template sets the parts; these fill only what a template left out.
    engine::Ref<engine::Transform> noSpot;
    // noSpot is a throwaway: this class has no grenadeSpot field, but the shared search takes a
    // slot for one.
    FindExplosiveParts(*this, {thisRigidbody, lightObj, noSpot, explosionParticles, grenadeRenderer, audSrc}, false);
    if (!thisCollider) thisCollider = GetComponent<engine::Collider>();
}

// The other collider is not examined: whatever the trigger reports sets the grenade off.
void LauncherGrenade::OnTriggerEnter(engine::Collider* /*other*/) { Explode(); }

void LauncherGrenade::Explode() {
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

void LauncherGrenade::LightOff() {
    if (auto* light = lightObj.TryGet()) light->gameObject()->SetActive(false);
}

void LauncherGrenade::MakeFullyInactive() {
    if (auto* renderer = grenadeRenderer.TryGet()) renderer->SetEnabled(false);
    // No second contact.
    if (auto* collider = thisCollider.TryGet()) collider->SetEnabled(false);
    // The delay keeps the object alive after the blast, so LightOff can still be called on it by
    // name.
    engine::Destroy(gameObject(), kRemovedAfter);
}

void LauncherGrenade::LoudSphere() { SendNoise(transform(), 2 * explosionRadius, kBlastPanic); }

}  // namespace korvane
