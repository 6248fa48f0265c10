#pragma once
// A chapter of the main menu's list: its name and its scene's build index.
#include <string>

#include "engine/scene/record.h"

namespace korvane {

struct Levels {
    std::string levelName;
    int levelNumber = 0;
};

KV_RECORD(Levels) { r.Field("levelName", &Levels::levelName).Field("levelNumber", &Levels::levelNumber); }

}  // namespace korvane
