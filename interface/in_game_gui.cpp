#include "interface/in_game_gui.h"

#include <fmt/format.h>

#include "core/global.h"
#include "core/level_control.h"
#include "core/statics_reset.h"
#include "engine/scene/field_codec.h"
#include "engine/storage/key_value_store.h"
#include "interface/languages.h"

namespace korvane {

KV_REGISTER(InGameGUI) {}

void InGameGUI::Awake() {
    StaticsReset::SceneFilling();
    Global::gameGUI = this;
    levelControl = GetComponent<LevelControl>();
    if (engine::Prefs::HasKey(kLanguageKey)) chosenLanguage = StoredLanguage();
}

void InGameGUI::Start() { TranslateAllMenus(); }

void InGameGUI::SetWeaponBulletText(int mag, int all) { weaponBulletText = fmt::format("{}/{}", mag, all); }

void InGameGUI::LogMessage(const std::string& text, float seconds, bool important) {
    logText = text;
    logSeconds = seconds;
    logImportant = important;
}

engine::Routine InGameGUI::SetDeathScreen() { co_return; }

}  // namespace korvane
