#pragma once
// The menu's arena badge: the player's arena level and the experience towards the next.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace korvane {

class ExpLoader : public engine::Component {
    KV_COMPONENT(ExpLoader, engine::Component)
public:
    engine::Ref<engine::Text> lvlText;
    engine::Ref<engine::Image> expBar;

    void Start() override;
};

}  // namespace korvane
