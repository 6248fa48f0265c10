#pragma once
// The soldier's animation: its clips under fixed state names and layers,
// locomotion blended from the agent's velocity (`Free`), legs turning on the
// spot while aimed (`Aimed`), one-shot reactions, footsteps on the voice, and
// the head turned toward a target after the frame's pose.
#include "enemies/standart_ubot_animations.h"
#include "engine/anim/animation.h"
#include "engine/math/quaternion.h"
#include "engine/math/types.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/transform.h"

namespace korvane {

class SoundManager;

class UbotAnimation : public engine::Component {
    KV_COMPONENT(UbotAnimation, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<UbotAnimation>;

    UbotAnimation();

    bool additiveReload = true;  // "Reload" only on the upper body
    engine::Ref<engine::Animation> thisAnimation;
    VoidFunction currentAnimation;
    engine::Vector3 horizontalVelocity{0.0f};
    engine::Ref<engine::NavMeshAgent> navigate;
    engine::Ref<engine::Transform> spine;
    engine::Ref<engine::Transform> lLeg;
    engine::Ref<engine::Transform> rLeg;
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> headTarget;
    engine::Quaternion lastHeadRotation = engine::kIdentity;
    float headAngle = 0;         // degrees
    float lastEulerAnglesY = 0;  // degrees
    float tilt = 0;              // -1..1
    float walkSpeed = 1;         // m/s, copied from the soldier
    float runSpeed = 3;
    engine::Ref<SoundManager> soundManager;
    engine::AnimationCurve stepSoundSync;  // footstep delay by speed
    StandartUbotAnimations standartAnimations;

    // Called by the soldier before this component starts.
    virtual void ManualSetup();
    virtual void ManualSetupLegacy();
    void Start() override;
    void Update() override;
    virtual void AssignAnimations();
    virtual void AssignCustomAnimation(engine::AnimationClip* clip, int layer);
    virtual void ReplaceAnimation(engine::AnimationClip* clip, engine::Name stateName);
    virtual void HeadStartPointTo(engine::Transform* target);
    virtual void ReleaseHeadTarget();
    void LateUpdate() override;
    virtual void Free();
    virtual void Aimed();
    virtual void AnimateBackStab();
    virtual void AnimateFrontStab();
    virtual void ReviveAnimations();
    virtual void AnimateGettingHit();
    virtual void AnimateSoundReaction();
    virtual void AnimateAiming();
    // Every shot of the gun.
    virtual void AnimateShoot();
    virtual void AnimateDisaim();
    virtual void AnimateReloading();
    virtual float GetTurnTime();
    virtual void AnimateTurnAround(int side);
    virtual void AnimateStoppng();

private:
    // The clip player, or none with an error once for this soldier.
    engine::Animation* Player();
    void Register(engine::AnimationClip* clip, engine::Name state, int layer);
    void Footsteps(bool on, float speed);
    float Yaw() const;
    bool missingPlayerLogged_ = false;
};

}  // namespace korvane
