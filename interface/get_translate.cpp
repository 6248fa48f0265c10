#include "interface/get_translate.h"

#include "engine/scene/engine.h"
#include "engine/storage/key_value_store.h"
#include "interface/languages.h"

namespace korvane {

std::string GetTranslate::currentLanguage;
std::unique_ptr<TextManager> GetTranslate::translate;
std::unique_ptr<TextManager> GetTranslate::english;

namespace {
// The table survives scene loads but not an engine reset (tests).
[[maybe_unused]] const bool g_resets = (engine::Engine::Get().AddResetHook([] { GetTranslate::ResetStatics(); }), true);
}  // namespace

void GetTranslate::ResetStatics() {
    currentLanguage.clear();
    translate.reset();
    english.reset();
}

void GetTranslate::SetUP() {
    currentLanguage = StoredLanguage();
    translate = std::make_unique<TextManager>(currentLanguage);
}

std::string GetTranslate::ByCode(const std::string& code) {
    // A language chosen since the table was built must not keep the old texts.
    if (!translate || currentLanguage != StoredLanguage()) SetUP();
    if (auto value = translate->GetText(code); value && !value->empty()) return *value;
    // The English table is only borrowed: the current one keeps following the stored setting.
    if (!english) english = std::make_unique<TextManager>(std::string(kFallbackLanguage));
    if (auto value = english->GetText(code); value && !value->empty()) return *value;
    return code;
}

}  // namespace korvane
