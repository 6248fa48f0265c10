#pragma once
// The soldier's animation. Only what the gun and the soldier's record use is
// here so far: the clip player, the speeds the soldier hands over, and the
// shot's cross-fade. Locomotion, reactions and the head look come with it.
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/transform.h"

namespace korvane {

// The soldier's clips; the last two are the player's, for knifing it.
struct StandartUbotAnimations {
    engine::AnimationClip *stay = nullptr, *walk = nullptr, *run = nullptr, *aim = nullptr, *shoot = nullptr,
                          *reload = nullptr, *backStab = nullptr, *frontStab = nullptr, *getHit01 = nullptr,
                          *getHit02 = nullptr, *turn = nullptr, *tiltLeft = nullptr, *tiltRight = nullptr,
                          *hearSound = nullptr, *turnAroundRight = nullptr, *turnAroundLeft = nullptr,
                          *runToStop = nullptr, *strafe = nullptr, *playerBackStabAni = nullptr,
                          *playerFrontStabAni = nullptr;
};

class UbotAnimation : public engine::Component {
    KV_COMPONENT(UbotAnimation, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<UbotAnimation>;

    engine::Ref<engine::Animation> thisAnimation;
    VoidFunction currentAnimation;  // `Free` or `Aimed`
    engine::Ref<engine::Transform> headTarget;
    float walkSpeed = 1;  // m/s, copied from the soldier
    float runSpeed = 3;
    StandartUbotAnimations standartAnimations;

    // Called by the soldier before this component starts.
    virtual void ManualSetup();
    // Every shot of the gun.
    virtual void AnimateShoot();

    // What the soldier calls; empty until the animation is built.
    virtual void AssignAnimations() {}
    virtual void HeadStartPointTo(engine::Transform* target) { headTarget = target; }
    virtual void ReleaseHeadTarget() { headTarget = nullptr; }
    virtual void Free() {}
    virtual void Aimed() {}
    virtual void AnimateBackStab() {}
    virtual void AnimateFrontStab() {}
    virtual void ReviveAnimations() {}
    virtual void AnimateGettingHit() {}
    virtual void AnimateSoundReaction() {}
    virtual void AnimateAiming() {}
    virtual void AnimateDisaim() {}
    virtual void AnimateReloading() {}
    virtual float GetTurnTime();
    virtual void AnimateTurnAround(int /*side*/) {}
    virtual void AnimateStoppng() {}
};

}  // namespace korvane
