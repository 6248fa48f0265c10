#pragma once
// One loaded language file: "Languages/<filename>", read as code/value line pairs.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvane {

class TextManager {
public:
    explicit TextManager(std::string mypath);
    virtual ~TextManager() = default;

    // Empty until a load succeeds; a failed load keeps what was there.
    std::optional<std::unordered_map<std::string, std::string>> textTable;
    std::string filename;

    virtual bool LoadLanguage(const std::string& filename);
    // nullopt stands for "no such code" (also when the file never loaded).
    virtual std::optional<std::string> GetText(const std::string& key) const;

    // The text cut into lines at "\n", "\r\n" or "\r"; the last line needs no end.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // The file text of a table, pairs in the order given.
    static std::string Write(const std::vector<std::pair<std::string, std::string>>& pairs);
};

}  // namespace korvane
