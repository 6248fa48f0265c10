/*
 * Maps between the language dropdowns' options and the stored language name, and carries out a
 * change of language for the panels. A change is checked first, then stored, and only then are the
 * texts rebuilt and the scene reloaded.
 */
#include "interface/languages.h"

#include "engine/storage/key_value_store.h"

namespace korvane {

std::string StoredLanguage() { return engine::Prefs::GetString(kLanguageKey, ""); }

// The match is exact, case included: "Japanese" gives 4, while "japanese" or an empty name gives
// -1.
int LanguagePosition(std::string_view storedName) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i] == storedName) return static_cast<int>(i);
    return -1;
}

std::string StoredNameOfOption(std::string_view optionText) {
    return std::string(optionText == kKoreanOptionText ? "Korean" : optionText);
}

}  // namespace korvane

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/dropdown.h"
#include "interface/get_translate.h"

namespace korvane {

void StoreChosenLanguage(const engine::Dropdown* ddwn, int lng, std::string_view who) {
    if (!ddwn) {
        engine::Log::Error(fmt::format("{}: no dropdown beside it; the language is not changed", who));
        return;
    }
    // Checked before indexing; with seven options, 0 to 6 pass.
    if (lng < 0 || lng >= static_cast<int>(ddwn->options().size())) {
        engine::Log::Error(fmt::format("{}: option {} is not in the list; the language is not changed", who, lng));
        return;
    }
    // Stored ahead of the table rebuild and the reload, so that what runs after them finds the new
    // language.
    engine::Prefs::SetString(kLanguageKey, StoredNameOfOption(ddwn->options()[lng].text));
    GetTranslate::SetUP();
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneBuildIndex());
}

}  // namespace korvane
