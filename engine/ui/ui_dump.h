#pragma once
// What a player would see of the interface, as text: every canvas that shows
// and, below it in tree order, every visible widget, then this frame's
// immediate-mode labels. One line each, for example
//   canvas "GuiCanvas" 1280x800 scale 1
//     GuiHolder/HealthText: text "hp: 100" size 14 colour (1, 1, 1, 1) at (10, 10, 160, 30)
//     GuiHolder/Cross: image "Textures/Gui/Cross" colour (1, 1, 1, 1) fill 1 at (590, 350, 100, 100)
//   label "16.7 ms (60 fps)" at (0, 0, 1280, 16)
// A graphic shows when its object is active, its component enabled and its
// shown colour not fully transparent; a text also needs some text. Areas are
// (x, y, width, height) of the world corners: pixels from the bottom left on
// a screen-space canvas.
#include <string>

namespace engine {

std::string DumpVisibleUi();

}  // namespace engine
