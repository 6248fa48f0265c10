#pragma once
// The unarmed brawler: a soldier on its own rig that chases its target and
// punches at close range; each punch clip hurts by its event at the impact.
#include <vector>

#include "enemies/ubot.h"
#include "engine/anim/animation_clip.h"

namespace korvane {

class HitGuy : public Ubot {
    KV_COMPONENT(HitGuy, Ubot)
public:
    int damage = 30;  // one punch
    std::vector<engine::AnimationClip*> attackAnimations;
    float animationTime = 0;  // s of the punch playing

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
    virtual void MakeSimpleAttack();
    virtual void MakingSimpleAttack();
    virtual void HurtTarget();
    virtual void LoudSphere(float radius, float panicForce);
};

}  // namespace korvane
