#pragma once
// Immediate-mode drawing from Component::OnGUI, for overlays such as the
// frame-time label. Rectangles are in GUI coordinates: pixels from the top
// left of the screen. What was drawn stays readable until the next frame's
// drawing pass begins.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/ui/graphic.h"

namespace engine {

class Font;

struct GuiStyle {
    Font* font = nullptr;
    int fontSize = 0;  // 0: the font's own size
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor{1, 1, 1, 1};
};

struct GuiLabel {
    Rect rect;
    std::string text;
    GuiStyle style;
};

class ImmediateGui {
public:
    static void Label(const Rect& rect, std::string_view text);
    static void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
    static const std::vector<GuiLabel>& labels();
    // Forgets last frame's drawing (the frame does this before the OnGUI steps).
    static void BeginFrame();
};

}  // namespace engine
