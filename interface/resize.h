#pragma once
// Reference values of the layouts, kept for the scenes; no step reads them.
#include "engine/math/types.h"

namespace korvane {

struct Resize {
    static engine::Vector2 editorResolutoin;
    static bool vrIsOn;
    static void ResetStatics();
};

}  // namespace korvane
