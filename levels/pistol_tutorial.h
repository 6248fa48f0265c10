#pragma once
// The pistol slide's volume: fires once, for whatever enters.
#include "levels/tutorial_slide_trigger.h"

namespace korvane {

class PistolTutorial : public TutorialSlideTrigger {
    KV_COMPONENT(PistolTutorial, TutorialSlideTrigger)
public:
    void Start() override {}
    void Update() override {}

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
