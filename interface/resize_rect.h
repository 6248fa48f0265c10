#pragma once
// A widget as a screen rectangle, for the input controller's touch zones:
// pixels from the bottom left, the units of touch positions.
#include "engine/math/types.h"

namespace engine {
class RectTransform;
}

namespace korvane {

class ResizeRect {
public:
    // The layouts' reference resolution.
    static float refResX;
    static float refResY;

    // Follows every scale above the widget (canvas, holders).
    static engine::Rect RectTransformToScreenSpace(const engine::RectTransform& t);
    // Sized from the size delta as if designed at refResX pixels of width.
    static engine::Rect GetRect(const engine::RectTransform& t);
    // The same, the height scaled by the screen height instead.
    static engine::Rect GetRectStretched(const engine::RectTransform& t);

    static void ResetStatics();
};

}  // namespace korvane
