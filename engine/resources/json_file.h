#pragma once
// The one way JSON text becomes data: scenes, the build list, templates, clip
// metadata and every other file go through ParseJson, so a hostile file ends
// in a logged error, never in an exception, a deep recursion or a crash.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects nest at most this deep; deeper data is refused at parse,
// before anything copies or walks it recursively.
inline constexpr int kMaxJsonDepth = 512;

// Parses `text`. On failure returns nullopt and writes "<source>:<line>:<column>:
// <reason>" to `error` (columns count UTF-8 characters): a syntax error, a
// number beyond the range of a double, nesting deeper than kMaxJsonDepth. It
// never throws and logs nothing; callers decide the log level.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source, std::string* error);

// Reads and parses a file (a UTF-8 byte order mark is skipped). Failures,
// including a file that can't be read, are logged as errors and also given in
// `error`.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string* error = nullptr);

// "line:column" of a byte offset, the column in UTF-8 characters.
std::string TextPosition(std::string_view text, std::size_t byte);

}  // namespace engine
