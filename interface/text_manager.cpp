/*
 * Reads a language file into a code-to-value table and answers lookups from it. LoadLanguage cuts
 * the text with SplitLines and pairs the lines two by two, and Write produces the same layout from
 * a list of pairs.
 */
#include "interface/text_manager.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/resources/text_resources.h"

namespace korvane {

// During construction the call reaches this class's own LoadLanguage, even when a derived class
// overrides it. A failed load leaves textTable without a value.
TextManager::TextManager(std::string mypath) : filename(std::move(mypath)) { LoadLanguage(filename); }

// The views point into the given text, which must outlive them. Blank lines inside are kept, since
// dropping one would shift every later pair: "a\n\nb" gives "a", "" and "b", while "a\n" gives
// just "a".
std::vector<std::string_view> TextManager::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // Skips the second half of "\r\n", which would otherwise count as an extra blank line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool TextManager::LoadLanguage(const std::string& name) {
    const std::string path = "Languages/" + name;
    auto text = engine::LoadText(path);
    if (!text) {
        engine::Log::Message(path + " file not found.");
        return false;
    }
    // Replaces the old table only now that the text is loaded, so codes of two languages never
    // mix.
    auto& table = textTable.emplace();
    const auto lines = SplitLines(*text);
    std::size_t i = 0;
    for (; i + 1 < lines.size(); i += 2) {
        // The first value of a code wins; a second one is a slip in the file.
        auto [it, added] = table.emplace(std::string(lines[i]), std::string(lines[i + 1]));
        if (!added)
            engine::Log::Warning(
                fmt::format("{}: code \"{}\" appears twice; the first value is kept", path, it->first));
    }
    // With 5 lines the loop stops at i = 4, leaving a code without a value; a blank leftover is
    // passed over silently.
    if (i < lines.size() && !lines[i].empty())
        engine::Log::Warning(fmt::format("{}: code \"{}\" has no value and is ignored", path, lines[i]));
    return true;
}

std::optional<std::string> TextManager::GetText(const std::string& key) const {
    if (!textTable) return std::nullopt;
    auto it = textTable->find(key);
    if (it == textTable->end()) return std::nullopt;
    return it->second;
}

// Codes and values must be single lines, because a line break inside one would shift the pairs
// when the text is read back.
std::string TextManager::Write(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [code, value] : pairs) out += code + "\n" + value + "\n";
    return out;
}

}  // namespace korvane
