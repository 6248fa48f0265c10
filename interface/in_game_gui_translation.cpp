/*
 * Replaces the codes standing in the interface's text widgets with translated text. Each widget's
 * own text is its code, and a mark inside it decides whether the level's table or the general one
 * is asked. A level code without a translation stays on the widget and is logged.
 */
#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "interface/get_translate.h"
#include "interface/in_game_gui.h"
#include "interface/text_manager.h"

namespace korvane {

namespace {
// May stand anywhere in a code, since the test is a substring search.
constexpr std::string_view kLevelTextMark = "LEVELDESCR";
}

std::string InGameGUI::GetMenuTranslatedString(const std::string& code) { return GetTranslate::ByCode(code); }

// Empty when there is no level to name the table or when the table gives no text; the caller then
// leaves the widget alone.
std::optional<std::string> InGameGUI::GetTranslatedStringByLevel(const std::string& code) {
    // Read afresh each time: level texts are few and asked for at level start.
    LevelControl* level = levelControl.TryGet();
    if (!level) {
        engine::Log::Warning(fmt::format("no LevelControl beside the interface: level text {} not looked up", code));
        return std::nullopt;
    }
    // The table name is the codename with the language joined on directly: codename "Dock" and
    // language "English" ask for "DockEnglish".
    const TextManager table(level->currentLevelCodename + chosenLanguage);
    return table.GetText(code);
}

void InGameGUI::TranslateAllMenus() {
    // Panels hidden at level start are translated now too: nothing does it when they open.
    for (engine::Text* widget : gameObject()->GetComponentsInChildren<engine::Text>(true)) {
        if (!widget) {
            engine::Log::Warning("TranslateAllMenus: a text widget went missing; skipped");
            continue;
        }
        // SetText overwrites the code, so a second pass would look up the translation as if it
        // were a code.
        const std::string code = widget->text();
        std::optional<std::string> translated = code.find(kLevelTextMark) != std::string::npos
                                                    ? GetTranslatedStringByLevel(code)
                                                    : std::optional<std::string>(GetMenuTranslatedString(code));
        if (translated) widget->SetText(*translated);
        else engine::Log::Message(code + " not found in translation");
    }
}

}  // namespace korvane
