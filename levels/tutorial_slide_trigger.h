#pragma once
// What the four slide volumes of the tutorial share: the level's tutorial
// script they start a slide on.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "levels/tutorial_script.h"

namespace korvane {

class TutorialSlideTrigger : public engine::Component {
    KV_COMPONENT(TutorialSlideTrigger, engine::Component)
public:
    static constexpr int kPlayerLayer = 8;

    engine::Ref<TutorialScript> tutorial;  // designer-set

protected:
    // The level's tutorial, or none (logged).
    TutorialScript* Script();
    static bool IsPlayer(const engine::Collider* other) { return other->gameObject()->layer() == kPlayerLayer; }
};

}  // namespace korvane
