#pragma once
// Debug lines the game draws while it is developed. The program has no view
// to draw them in: they are counted (tests read the count) and dropped.
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace engine {

class Debug {
public:
    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color = Colors::white,
                         float duration = 0.0f);
    // From `from` along `direction`, its length included.
    static void DrawRay(const Vector3& from, const Vector3& direction, const Color& color = Colors::white,
                        float duration = 0.0f);
    // Lines and rays asked for since the engine was last reset.
    static int drawCalls();
};

}  // namespace engine
