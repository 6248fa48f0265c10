/*
 * Gathers labels in one list shared by all callers: Label appends, labels() exposes the list and
 * BeginFrame empties it.
 */
#include "engine/ui/immediate_gui.h"

namespace engine {
namespace {

std::vector<GuiLabel>& Labels() {
    static std::vector<GuiLabel> labels;
    return labels;
}

}  // namespace

void ImmediateGui::Label(const Rect& rect, std::string_view text) { Label(rect, text, GuiStyle{}); }

void ImmediateGui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    // Stores its own copy of the text, which a view would not keep alive.
    Labels().push_back({rect, std::string(text), style});
}

const std::vector<GuiLabel>& ImmediateGui::labels() { return Labels(); }
void ImmediateGui::BeginFrame() { Labels().clear(); }

}  // namespace engine
