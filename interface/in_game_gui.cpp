#include "interface/in_game_gui.h"

#include "core/global.h"
#include "core/statics_reset.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(InGameGUI) {}

void InGameGUI::Awake() {
    StaticsReset::SceneFilling();
    Global::gameGUI = this;
}

void InGameGUI::LogMessage(const std::string& text, float seconds, bool important) {
    logText = text;
    logSeconds = seconds;
    logImportant = important;
}

}  // namespace korvane
