#pragma once
// The player's touches and left mouse button on the widgets. Each frame,
// right after the input step, every finger and the mouse are a pointer:
//   - a pointer going down hits the topmost graphic under it that takes
//     touches (Graphic::raycastTarget): screen canvases by sorting order (of
//     equal orders the later in the scene), then inside a canvas the later in
//     tree order (children above their parent, later siblings above earlier).
//     A switched-off canvas or an inactive object takes nothing, nor does a
//     disabled graphic or one without a rectangle. World-space canvases take
//     no touches.
//   - the hit graphic's nearest enabled widget (it or an object above it, up
//     to the canvas) is pressed; a widget that does not accept input still
//     stops the touch there, so nothing below it is pressed.
//   - a pointer lifting on the widget it pressed clicks it: a button runs its
//     listeners, a toggle flips, a dropdown opens or closes its list; a
//     canceled touch clicks nothing.
//   - a slider takes its value from the pointer's position as soon as it is
//     pressed and while it is dragged, even outside its rectangle.
//   - an open dropdown list takes every pointer first (engine/ui/dropdown.h).
#include "engine/math/types.h"

namespace engine {

class Graphic;
class Selectable;

class UiInput {
public:
    // The topmost graphic taking touches at a screen point (pixels from the
    // bottom left); none where there is none.
    static Graphic* RaycastGraphic(const Vector2& screen);
    // The widget a touch at that point would press; none when the point hits
    // nothing, or a widget that does not accept input, or a graphic of no widget.
    static Selectable* WidgetAt(const Vector2& screen);

    // Reads this frame's pointers (the frame does this after the input step).
    static void ProcessFrame();
    // Forgets every pointer held.
    static void Reset();
};

}  // namespace engine
