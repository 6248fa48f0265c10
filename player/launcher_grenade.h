#pragma once
// The pump launcher's projectile: it goes off at its first trigger contact,
// switches its renderer and collider off, and is gone 5 s later.
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"
#include "player/blast.h"

namespace korvane {

class LauncherGrenade : public engine::Component {
    KV_COMPONENT(LauncherGrenade, engine::Component)
public:
    static constexpr float kDamage = 150;
    static constexpr float kRemovedAfter = 5;

    engine::Ref<engine::Rigidbody> thisRigidbody;
    float explosionRadius = 5;
    const engine::Template* explosionParticles = nullptr;
    engine::Ref<engine::Transform> lightObj;
    engine::Ref<engine::MeshRenderer> grenadeRenderer;
    float explosionFalloff = 1.5f;
    int layer = kBlastDefaultMask;
    engine::Ref<engine::AudioSource> audSrc;
    engine::Ref<engine::Collider> thisCollider;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    virtual void Explode();
    virtual void LightOff();
    virtual void MakeFullyInactive();
    virtual void LoudSphere();
};

}  // namespace korvane
