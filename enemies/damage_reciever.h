#pragma once
// A hit box on one body-part collider. In normal mode it scales each hit by
// its body-part multiplier for the body's `MainDamageReciever`, bleeds, tells
// the body's root it was hit ("GetHit"), pushes the ragdoll once the body is
// dead and, after the frame, tears the part off when that frame's raw damage
// was large enough. In forward mode it only passes every hit on, unscaled,
// to `mainReciever` as "GetDamage".
#include "core/damage_params.h"
#include "engine/math/types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class MainDamageReciever;

class DamageReciever : public engine::Component {
    KV_COMPONENT(DamageReciever, engine::Component)
public:
    // One frame's raw damage above this times `damageToDetach` tears the part off.
    static constexpr float kDetachDamage = 40;

    bool sendMessageMode = false;  // forward mode
    engine::Ref<MainDamageReciever> mainDamageRec;
    float damageMultiplyer = 1;
    bool detachable = false;
    float damageToDetach = 1;
    float gainedDamage = 0;  // raw, since the last after-frame step
    float newForce = 0;      // push still to give the part's rigid body
    engine::Vector3 forceVector{0.0f};
    engine::Ref<engine::Rigidbody> thisRigidbody;
    engine::Vector3 hitPoint{0.0f};
    const engine::Template* bloodSplash = nullptr;
    const engine::Template* meatExplosion = nullptr;
    bool ignorePlayerDamage = false;               // the body overwrites it when it comes alive
    engine::Ref<engine::GameObject> mainReciever;  // forward mode's target

    void Start() override;
    virtual void GetDamage(const DamageParams& d);
    void LateUpdate() override;
    virtual void Detach(const engine::Vector3& position);

private:
    bool IsDroppedPlayerShot(const DamageParams& d) const;
};

}  // namespace korvane
