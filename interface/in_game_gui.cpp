#include "interface/in_game_gui.h"

#include <fmt/format.h>

#include "core/global.h"
#include "core/level_control.h"
#include "core/statics_reset.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/field_codec.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/sprite.h"
#include "interface/interface_messages.h"
#include "interface/languages.h"

namespace korvane {

KV_REGISTER(InGameGUI) {
    RegisterSettings(t);
    // Pause menu, phone, end screens and scene changes.
    namespace m = interface_messages;
    t.Field("menuNotesTexture", &InGameGUI::menuNotesTexture)
        .Field("menuSmsTexture", &InGameGUI::menuSmsTexture)
        .Field("notificationSound", &InGameGUI::notificationSound)
        .Method(m::kActualRestart, &InGameGUI::ActualRestart)
        .Method(m::kActualLoad, &InGameGUI::ActualLoad)
        .Method(m::kRestartLevel, &InGameGUI::RestartLevel)
        .Method(m::kLoadNextLevel, &InGameGUI::LoadNextLevel)
        .Method(m::kQuit, &InGameGUI::Quit)
        .Method(m::kSkipCutscene, &InGameGUI::SkipCutscene)
        .Method(m::kOpenMenu, &InGameGUI::OpenMenu)
        .Method(m::kCloseMenu, &InGameGUI::CloseMenu)
        .Method(m::kShowSMSPanel, &InGameGUI::ShowSMSPanel)
        .Method(m::kShowSettingsPanel, &InGameGUI::ShowSettingsPanel)
        .Method(m::kShowDebugPanel, &InGameGUI::ShowDebugPanel)
        .Method(m::kRemoveAllMessages, &InGameGUI::RemoveAllMessages);
}

void InGameGUI::Awake() {
    StaticsReset::SceneFilling();
    Global::gameGUI = this;
    levelControl = GetComponent<LevelControl>();
    if (engine::Prefs::HasKey(kLanguageKey)) chosenLanguage = StoredLanguage();
    ConfigureVR();
}

void InGameGUI::Start() {
    SetMenuVariables();
    TranslateAllMenus();
    SetPause(false);
}

void InGameGUI::SetWeaponBulletText(int mag, int all) { weaponBulletText = fmt::format("{}/{}", mag, all); }

void InGameGUI::LogMessage(const std::string& text, float seconds, bool important) {
    logText = text;
    logSeconds = seconds;
    logImportant = important;
}


}  // namespace korvane
