#include "engine/resources/json_file.h"

#include <fstream>
#include <sstream>

#include "engine/base/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string LineAndColumn(const std::string& text, std::size_t byte) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; column = 1; }
        else ++column;
    }
    return fmt::format("{}:{}", line, column);
}

}  // namespace

std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::string e = file.string() + ": can't be read";
        Log::Error(e);
        if (error) *error = e;
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        std::string msg = fmt::format("{}:{}: {}", file.string(), LineAndColumn(text, e.byte ? e.byte - 1 : 0), what);
        Log::Error(msg);
        if (error) *error = msg;
        return std::nullopt;
    }
}

}  // namespace engine
