#pragma once
// A reusable trap that the player arms with one hand grenade: once armed it
// goes off when a bot hit box enters its trigger, then it is an unarmed item
// again that can be armed anew.
#include "engine/anim/animation_clip.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"
#include "player/blast.h"

namespace korvane {

class WeaponController;

class TripWire : public engine::Component {
    KV_COMPONENT(TripWire, engine::Component)
public:
    static constexpr int kItemLayer = 10;
    static constexpr int kArmedLayer = 19;
    static constexpr int kHitBoxLayer = 11;

    engine::Ref<engine::MeshRenderer> thisRenderer;
    int damage = 100;
    int explosionRadius = 5;
    engine::Ref<WeaponController> weaponController;
    const engine::Template* explosionParticles = nullptr;
    engine::AnimationClip* actionAnimation = nullptr;
    bool actionStarted = false;
    engine::Ref<engine::Transform> lightObj;
    float explosionFalloff = 1.5f;
    int layer = kBlastDefaultMask;
    bool ready = false;  // armed

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
    virtual void SetTripwire();
    virtual void Explode();
    virtual void LightOff();
    virtual void LoudSphere();
    virtual void Reset();
};

}  // namespace korvane
