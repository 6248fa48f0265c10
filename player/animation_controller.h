#pragma once
// The player's body animation: three locomotion blends chosen by the state
// machine, the weapon's clips on masked layers, one-shot action clips on
// fixed layers, the spine turned towards the camera after the frame, and the
// step pacing of the sound set.
#include "engine/anim/animation.h"
#include "engine/math/types.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/object.h"

namespace korvane {

class PlayerStateMachine;
class MotorMotionInput;
class SoundManager;

class AnimationController : public engine::Component {
    KV_COMPONENT(AnimationController, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<AnimationController>;

    engine::AnimationClip* weaponStayAnimation = nullptr;
    engine::AnimationClip* weaponWalkAnimation = nullptr;
    engine::AnimationClip* weaponRunAnimation = nullptr;
    engine::AnimationClip* aimAnimation = nullptr;
    engine::AnimationClip* shootAnimation = nullptr;
    engine::AnimationClip* reloadAnimation = nullptr;
    engine::AnimationClip* pickUpAnimation = nullptr;
    engine::AnimationClip* putDownAnimation = nullptr;
    engine::Ref<PlayerStateMachine> state;
    engine::Ref<MotorMotionInput> motionInput;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<engine::Animation> thisAnimation;
    VoidFunction currentAnimation;  // Free from creation on
    engine::Ref<engine::CharacterController> charCont;
    engine::Vector3 horizontalVelocity{0.0f};
    engine::Ref<engine::Transform> spine, chest, neck, shoulderL, shoulderR;
    engine::AnimationCurve stepSoundSync;
    engine::Quaternion spineAniRotation{1, 0, 0, 0};
    float spineInfluence = 1;
    bool shrinkNeck = false;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    virtual void Free();
    virtual void SideWalks();
    virtual void NonTriggerWalks();
    virtual void ReplaceAnimations(engine::AnimationClip* stay, engine::AnimationClip* walk, engine::AnimationClip* run,
                                   engine::AnimationClip* aim, engine::AnimationClip* shoot,
                                   engine::AnimationClip* reload);
    virtual void AnimateFire();
    virtual void AnimateReloading();
    virtual void EndReloading();
    virtual void AnimatePickUp();
    virtual void EndPickUp();
    virtual void AnimateFrontMeleeAttack();
    virtual void AnimateBackMeleeAttack();
    virtual void AnimateAction(engine::AnimationClip* ani);
    virtual void AnimateAction(engine::AnimationClip* ani, float fadeTime);
    virtual void AnimateGettingHit();
    virtual void AnimateGrenadeAim();
    virtual void AnimateGrenadeThrow();
    virtual void SetPickUpAnimation(engine::AnimationClip* aniclip);
    virtual void SetBackStabAnimation(engine::AnimationClip* stabAni);
    virtual void SetFrontStabAnimation(engine::AnimationClip* stabAni);
    virtual void SetOnlyHoldAnimation();
    virtual void BlendOutHoldAnimation();
    virtual void PutDownAnimation(engine::AnimationClip* aniclip);
    virtual void HealAnimation();
    virtual void StartFalling();
    virtual void StartFallingToDeath();
    virtual void StopFalling();

private:
    // The weapon clips' state names, kept beside the clips so per-frame code
    // never interns a name.
    struct ClipName {
        engine::Name name;
        bool set = false;
    };
    ClipName stayName_, walkName_, runName_, aimName_, shootName_, reloadName_, pickUpName_, putDownName_;

    engine::AnimationState& Add(engine::AnimationClip* clip, ClipName& slot, int layer);
    void BlendIf(const ClipName& clip, float weight, float fade);
    void SetSpeedIf(const ClipName& clip, float speed);
    void PaceSteps(float speed);
    void WalkDirections(float& f, float& r) const;
    void Strafe(float s, float r);
    // The two aimed walks: forward, backwards and strafing by direction; false when standing.
    bool AimedWalk(engine::Name forwardClip, float s);
    bool AimPoseInCloseCamera() const;
};

}  // namespace korvane
