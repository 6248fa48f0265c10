#pragma once
// What the cutscene starters share: switching lists of scene objects and
// finding the level controller.
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace korvane {

class LevelControl;

class CutsceneHelper {
public:
    // In list order; entries that are gone are skipped.
    static void SetActive(const std::vector<engine::Ref<engine::GameObject>>& transformArray, bool activeState);
    // The LevelControl of "_global", or none (logged as an error).
    static LevelControl* FindLevelControl();
};

}  // namespace korvane
