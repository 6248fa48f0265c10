/*
 * Turns JSON text into data and reports failures as one readable line. ReadJsonFile loads the
 * bytes and hands them to ParseJson, which scans the nesting before the JSON library sees the text
 * and then maps the library's exceptions to messages. Both return an empty optional on failure,
 * but only ReadJsonFile logs.
 */
#include "engine/resources/json_file.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/base/log.h"

namespace engine {
namespace {

// Where the nesting first goes past the limit, or npos. Brackets inside strings
// don't count; the text need not be valid JSON.
std::size_t FindTooDeep(std::string_view text) {
    // A closer with nothing open leaves the depth at 0, so stray brackets such as "]]]" can't hide
    // later nesting from the limit.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" doesn't end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

// Both numbers start at 1, and an offset past the end gives the end position. For "é" (C3 A9) only
// C3 moves the column on.
std::string TextPosition(std::string_view text, std::size_t byte) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {  // continuation bytes belong to the character before
            ++column;
        }
    }
    return fmt::format("{}:{}", line, column);
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source, std::string* error) {
    auto fail = [&](std::size_t byte, std::string_view reason) -> std::optional<nlohmann::json> {
        if (error) *error = fmt::format("{}:{}: {}", source, TextPosition(text, byte), reason);
        return std::nullopt;
    };
    if (std::size_t deep = FindTooDeep(text); deep != std::string_view::npos)
        return fail(deep, fmt::format("nested deeper than {} levels", kMaxJsonDepth));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // Cuts the library's prefix, whose own position would repeat the one added by fail.
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        // The library counts bytes from 1, with 0 for an unknown position, while TextPosition
        // takes an offset from 0.
        return fail(e.byte ? e.byte - 1 : 0, what);
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the range of a double, and whatever else the reader refuses.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        if (error) *error = fmt::format("{}: {}", source, what);
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string* error) {
    std::string problem;
    std::optional<nlohmann::json> data;
    if (std::ifstream in{file, std::ios::binary}) {
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        std::string_view body = text;
        // Dropped before parsing, so columns on the first line count from the real text.
        if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
        data = ParseJson(body, file.string(), &problem);
    } else {
        problem = file.string() + ": can't be read";
    }
    // A file holding just null is a success: the optional then contains a JSON null.
    if (!data) {
        Log::Error(problem);
        if (error) *error = problem;
    }
    return data;
}

}  // namespace engine
