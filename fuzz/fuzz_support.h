#pragma once
// What the fuzz targets share: a silent log, the game's own resources and
// scenes, and a scratch file the input is written to, so that each target
// reads it through the same file readers the program uses.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/base/log.h"
#include "engine/resources/resource_path.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"

namespace kvfuzz {

// Once per process.
inline void Init() {
    static const bool done = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        engine::ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
        engine::SceneManager::SetScenesFolder(std::filesystem::path(KV_SOURCE_DIR) / "scenes");
        return true;
    }();
    (void)done;
}

// The input as a file named `name` in a scratch folder of this process.
inline std::filesystem::path WriteInput(const uint8_t* data, size_t size, std::string_view name) {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("kvfuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    std::filesystem::path file = dir / std::string(name);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A property every input must keep; a broken one is a finding.
#define KV_FUZZ_CHECK(cond)                                                          \
    do {                                                                             \
        if (!(cond)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            abort();                                                                 \
        }                                                                            \
    } while (0)

}  // namespace kvfuzz
