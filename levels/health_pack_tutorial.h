#pragma once
// The health-pack slide's volume: fires once, for the player only.
#include "levels/tutorial_slide_trigger.h"

namespace korvane {

class HealthPackTutorial : public TutorialSlideTrigger {
    KV_COMPONENT(HealthPackTutorial, TutorialSlideTrigger)
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
