#pragma once
// What every clip's metadata has: an optional "name" and a "length" in seconds.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/resources/json_file.h"
#include "engine/resources/resources.h"

namespace engine {

// Reads the name into the clip and the length; gives the reason when they are unusable.
std::optional<std::string> ReadClipHeader(const nlohmann::json& data, Resource& clip, float& length);

// Reads a clip file through Clip::FromJson and logs what it reports.
template <class Clip>
std::unique_ptr<Clip> LoadClipFile(const std::filesystem::path& file) {
    auto data = ReadJsonFile(file);
    if (!data) return nullptr;
    std::string message;
    auto clip = Clip::FromJson(*data, file.string(), &message);
    if (!clip) Log::Error(message);
    return clip;
}

}  // namespace engine
