#pragma once
// The soldier's animation. Only what the gun and the soldier's record use is
// here so far: the clip player, the speeds the soldier hands over, and the
// shot's cross-fade. Locomotion, reactions and the head look come with it.
#include "engine/anim/animation.h"
#include "engine/scene/component.h"

namespace korvane {

class UbotAnimation : public engine::Component {
    KV_COMPONENT(UbotAnimation, engine::Component)
public:
    engine::Ref<engine::Animation> thisAnimation;
    float walkSpeed = 1;  // m/s, copied from the soldier
    float runSpeed = 3;

    // Called by the soldier before this component starts.
    virtual void ManualSetup();
    // Every shot of the gun.
    virtual void AnimateShoot();
};

}  // namespace korvane
