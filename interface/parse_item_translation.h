#pragma once
// Authoring step: writes one general language file from a tab-separated sheet
// (row 0 the header, then one code per row). Also run by `korvane2 --parse-translation`.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace korvane {

class ParseItemTranslation : public engine::Component {
    KV_COMPONENT(ParseItemTranslation, engine::Component)

public:
    enum class langType { English = 0, Korean = 1, Russian = 2, Brazilian = 3, Spanish = 4, Arabic = 5 };

    langType languageToParse = langType::English;
    std::string chosenLanguage;
    int curLangId = 2;
    std::string result;
    std::vector<std::string> codesArray;
    std::vector<std::string> translationArray;
    std::vector<std::string> englishTranslationArray;
    // Text resource name of the sheet.
    std::string originalFile;
    // Where WriteString puts "<chosenLanguage>.txt", relative to the authoring project.
    std::filesystem::path outputFolder = "Assets/Resources/Languages";

    void Start() override;
    virtual void ParseTranslation();
    // Refuses, with an error, a language that names no plain file in the folder.
    virtual void WriteString();

    // Fills the fields from `sheet` for `chosenLanguage`.
    void ParseSheet(std::string_view sheet);
    // The header's language columns (from column 2 on), quotes and line-end residue removed.
    static std::vector<std::string> HeaderLanguages(std::string_view sheet);
    static const char* Name(langType t);

private:
    std::string sheet_;
    static bool WriteLanguageFile(const std::filesystem::path& folder, const std::string& language,
                                  const std::string& text);
};

}  // namespace korvane

KV_ENUM_NAMES(korvane::ParseItemTranslation::langType, {korvane::ParseItemTranslation::langType::English, "English"},
              {korvane::ParseItemTranslation::langType::Korean, "Korean"},
              {korvane::ParseItemTranslation::langType::Russian, "Russian"},
              {korvane::ParseItemTranslation::langType::Brazilian, "Brazilian"},
              {korvane::ParseItemTranslation::langType::Spanish, "Spanish"},
              {korvane::ParseItemTranslation::langType::Arabic, "Arabic"})
