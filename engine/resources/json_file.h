#pragma once
// Reading the JSON files that scenes, templates and resources are written in.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Reads a JSON file; a syntax error is logged with the file, line and column.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
