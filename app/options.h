#pragma once
// Command-line options of korvane2 (docs/cli.md).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace korvane::app {

struct Options {
    std::filesystem::path scenesDir;
    std::filesystem::path resourcesDir;
    std::optional<std::filesystem::path> sceneFile;
    std::string start = "0";  // build index or scene name
    int frames = 600;
    std::optional<float> seconds;
    float frameTime = 1.0f / 60.0f;
    std::optional<std::filesystem::path> inputScript;
    std::filesystem::path dataDir;
    uint64_t seed = 0;
    engine::LogLevel logLevel = engine::LogLevel::Message;
    std::optional<std::string> appId;
    std::optional<std::string> appVersion;
    std::optional<std::string> platform;
    bool dev = false;
    bool transcript = false;
    // --demo: the demo level, its input script and the transcript; the run
    // ends with the script unless --frames or --seconds say otherwise.
    bool demo = false;
    // --arena: the same for the arena level (build index 9) and its script.
    bool arena = false;
    bool framesGiven = false;
    bool help = false;
    // --parse-translation SHEET FOLDER: write the language files of a sheet, then stop.
    std::optional<std::filesystem::path> translationSheet;
    std::filesystem::path translationOutput;
};

// Parses argv; on a bad option returns nullopt and writes the reason to `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();
std::filesystem::path DefaultDataDir();

}  // namespace korvane::app
