#pragma once
// The weapon-change slide's volume: fires once, for whatever enters.
#include "levels/tutorial_slide_trigger.h"

namespace korvane {

class WeaponTutorial : public TutorialSlideTrigger {
    KV_COMPONENT(WeaponTutorial, TutorialSlideTrigger)
public:
    void Start() override {}
    void Update() override {}

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
