#include "interface/parse_item_translation.h"

#include <fstream>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/resources/text_resources.h"

namespace korvane {

namespace {

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::string WithoutQuotes(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '"') out += c;
    return out;
}

// A sheet saved with CRLF leaves "\r" in each row's last cell; the reader would
// take it for a line end and shift every pair after it.
std::string_view WithoutCarriageReturn(std::string_view row) {
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    return row;
}

// A short row lacks the cells past its end: they read as empty.
std::string_view Cell(const std::vector<std::string_view>& cells, int index) {
    return index >= 0 && index < static_cast<int>(cells.size()) ? cells[index] : std::string_view();
}

}  // namespace

KV_REGISTER(ParseItemTranslation) {
    t.Field("languageToParse", &ParseItemTranslation::languageToParse)
        .Field("originalFile", &ParseItemTranslation::originalFile);
}

const char* ParseItemTranslation::Name(langType t) {
    for (const auto& [value, name] : engine::EnumNames<langType>::values)
        if (value == t) return name;
    return "English";
}

void ParseItemTranslation::Start() {
    chosenLanguage = Name(languageToParse);
    auto text = engine::LoadText(originalFile);
    if (!text) {
        engine::Log::Error(fmt::format("ParseItemTranslation: sheet \"{}\" not found", originalFile));
        return;
    }
    sheet_ = std::move(*text);
    ParseTranslation();
    WriteString();
}

void ParseItemTranslation::ParseTranslation() { ParseSheet(sheet_); }

void ParseItemTranslation::ParseSheet(std::string_view sheet) {
    curLangId = 2;
    int englishId = 2;
    const auto rows = Split(sheet, '\n');
    const auto header = Split(WithoutCarriageReturn(rows[0]), '\t');
    for (int i = 0; i < static_cast<int>(header.size()); ++i) {
        if (header[i].find(chosenLanguage) != std::string_view::npos) curLangId = i;
        if (header[i].find("English") != std::string_view::npos) englishId = i;
    }
    // Only the empty piece after a final line end is left out: a sheet without
    // one keeps its last row.
    std::size_t end = rows.size();
    if (end > 1 && rows.back().empty()) --end;
    codesArray.clear();
    translationArray.clear();
    englishTranslationArray.clear();
    result.clear();
    for (std::size_t r = 1; r < end; ++r) {
        const auto cells = Split(WithoutCarriageReturn(rows[r]), '\t');
        std::string code = WithoutQuotes(Cell(cells, 0));
        std::string english = WithoutQuotes(Cell(cells, englishId));
        std::string translation = WithoutQuotes(Cell(cells, curLangId));
        if (translation.empty() || translation == "\n") translation = english;
        const std::string& value = translation.empty() || translation == " " ? english : translation;
        result += code + "\n" + value + "\n";
        codesArray.push_back(std::move(code));
        translationArray.push_back(std::move(translation));
        englishTranslationArray.push_back(std::move(english));
    }
}

void ParseItemTranslation::WriteString() { WriteLanguageFile(outputFolder, chosenLanguage, result + "\n"); }

std::vector<std::string> ParseItemTranslation::HeaderLanguages(std::string_view sheet) {
    const auto header = Split(WithoutCarriageReturn(Split(sheet, '\n')[0]), '\t');
    std::vector<std::string> languages;
    for (std::size_t i = 2; i < header.size(); ++i) languages.push_back(WithoutQuotes(header[i]));
    return languages;
}

bool ParseItemTranslation::WriteLanguageFile(const std::filesystem::path& folder, const std::string& language,
                                             const std::string& text) {
    // The name comes from a sheet: it may only name a file directly in the folder.
    const bool unsafe = language.empty() || language == "." || language.find("..") != std::string::npos ||
                        language.find_first_of(std::string("/\\:\0", 4)) != std::string::npos ||
                        std::filesystem::path(language).is_absolute();
    if (unsafe) {
        engine::Log::Error(fmt::format(
            "ParseItemTranslation: language name \"{}\" is not a plain file name; nothing written", language));
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto path = folder / (language + ".txt");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        engine::Log::Error(fmt::format("ParseItemTranslation: can't write {}", path.string()));
        return false;
    }
    return true;
}

}  // namespace korvane
