#pragma once
// The melee fighter: a soldier that strikes at close range, leaps at its
// target from a run and, while healthy, dodges a knife from the front.
#include "enemies/ubot.h"
#include "engine/anim/animation_clip.h"

namespace korvane {

class MeleeGuyUbotExt : public Ubot {
    KV_COMPONENT(MeleeGuyUbotExt, Ubot)
public:
    bool damageDone = false;                                   // the current attack has hurt already
    int damage = 10;                                           // one blow
    engine::AnimationClip* jumpAttackAnimation = nullptr;      // "MgJumpAttack"
    engine::AnimationClip* simpleAttackAnimation01 = nullptr;  // "Attack01"
    engine::AnimationClip* simpleAttackAnimation02 = nullptr;  // "Attack02"
    engine::AnimationClip* frontStabDodgeAnimation = nullptr;  // "MgFrontStabDodge"
    engine::AnimationClip* playerStabDodgeAnimation = nullptr;

    engine::AnimationClip* ReturnFrontstabAnimation() override;
    void OnFirstStart() override;
    void Patroling() override;
    void StartPursuit() override;
    void Pursuiting() override;
    void TurnToTarget(engine::Transform* target) override;
    void Disaim() override;
    engine::Routine FrontStab(engine::Transform* stabber) override;
    void KillMain() override;
    void MainRevive() override;
    void Start() override;
    virtual void AddCustomAnimations();
    virtual void MakeJumpAttack();
    virtual void AttackingInAir();
    virtual void MakeSimpleAttack();
    virtual void MakingSimpleAttack();
    virtual void HurtTarget();
    virtual void LoudSphere(float radius, float panicForce);

private:
    void PickMask();
    float Length(engine::Name state) const;
};

}  // namespace korvane
