#pragma once
// The hand grenade: thrown by the player and by the grenade soldier. It warns
// "Swat" soldiers 1 s after the throw and goes off at 1.5 s; the object stays.
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"
#include "player/blast.h"

namespace korvane {

class Grenade : public engine::Component {
    KV_COMPONENT(Grenade, engine::Component)
public:
    static constexpr float kDamage = 150;
    static constexpr float kWarnAfter = 1;
    static constexpr float kFuse = 1.5f;

    engine::Ref<engine::Rigidbody> thisRigidbody;
    float explosionRadius = 5;
    const engine::Template* explosionParticles = nullptr;
    engine::Ref<engine::Transform> lightObj;
    engine::Ref<engine::MeshRenderer> grenadeRenderer;
    engine::Ref<engine::Transform> grenadeSpot;
    float explosionFalloff = 1.5f;
    int layer = kBlastDefaultMask;
    engine::Ref<engine::AudioSource> audSrc;

    void Awake() override;
    void Start() override;

    virtual void Throw(const engine::Vector3& dir);
    virtual void Explode();
    virtual void LightOff();
    virtual void MakeFullyInactive();
    virtual void MakeActive();
    // A pooled grenade pickup answers the pools' "Renew"; there is nothing to renew.
    virtual void Renew() {}
    virtual void LoudSphere();
    virtual void WarnSphere();
};

}  // namespace korvane
