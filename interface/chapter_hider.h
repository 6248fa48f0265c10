#pragma once
// A chapter or arena entry of the menu, listed once the player has reached its scene.
#include "engine/scene/component.h"

namespace korvane {

class ChapterHider : public engine::Component {
    KV_COMPONENT(ChapterHider, engine::Component)
public:
    bool chapterAlwaysOpen = false;
    int chapterLevelIndex = 0;

    void Awake() override;
};

}  // namespace korvane
