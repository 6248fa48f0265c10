#pragma once
// The start volume of the tutorial: whatever enters starts the first slide;
// the player entering also closes the volume and is left at 90 health, so
// that the health pack has something to heal.
#include "levels/tutorial_slide_trigger.h"

namespace korvane {

class TutorialStart : public TutorialSlideTrigger {
    KV_COMPONENT(TutorialStart, TutorialSlideTrigger)
public:
    static constexpr float kTutorialHealth = 90;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
