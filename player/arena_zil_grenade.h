#pragma once
// The arena twin of the boss grenade: weaker and a little wider, thrown by
// two arena kinds. It makes no noise.
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"
#include "player/blast.h"

namespace korvane {

class ArenaZilGrenade : public engine::Component {
    KV_COMPONENT(ArenaZilGrenade, engine::Component)
public:
    static constexpr float kDamage = 20;
    static constexpr float kRemovedAfter = 2;

    engine::Ref<engine::Rigidbody> thisRigidbody;
    float explosionRadius = 4;
    const engine::Template* explosionParticles = nullptr;
    engine::Ref<engine::Transform> lightObj;
    engine::Ref<engine::MeshRenderer> grenadeRenderer;
    engine::Ref<engine::Transform> grenadeSpot;
    float explosionFalloff = 0.5f;
    int layer = kBlastDefaultMask;
    int explosionTime = 1;
    engine::Ref<engine::AudioSource> audSrc;

    void Awake() override;
    void Start() override;

    virtual void Throw(const engine::Vector3& dir);
    virtual void Explode();
    virtual void LightOff();
    virtual void MakeFullyInactive();
    virtual void MakeActive();
};

}  // namespace korvane
