#include "engine/resources/text_resources.h"

#include <fstream>
#include <iterator>

#include "engine/base/log.h"
#include "engine/resources/resource_path.h"

namespace engine {

std::optional<std::string> LoadText(std::string_view name) {
    const auto file = FindResourceFile(name, {".txt", ".csv", ".bytes", ".json"});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The file exists, so failing to read it is a fault, not a missing resource.
    if (!in.is_open() || in.bad()) {
        Log::Error(fmt::format("Cannot read resource file {}", file->string()));
        return std::nullopt;
    }
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) text.erase(0, kBom.size());
    return text;
}

}  // namespace engine
