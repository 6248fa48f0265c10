/*
 * Builds clips from JSON data, from a file or from given values, and makes sure on the JSON path
 * that the length is a finite number of seconds, not below zero.
 */
#include "engine/video/video_clip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/scene/scene_data.h"

namespace engine {

std::unique_ptr<VideoClip> VideoClip::FromJson(const nlohmann::json& data, std::string_view where,
                                               std::string* error) {
    auto fail = [&](std::string_view why) -> std::unique_ptr<VideoClip> {
        if (error) *error = fmt::format("{}: {}", where, why);
        return nullptr;
    };
    if (!data.is_object()) return fail("clip data is not an object");
    auto clip = std::make_unique<VideoClip>();
    // The name may be left out, but if present it must be a non-empty string.
    if (auto it = data.find("name"); it != data.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) return fail("\"name\" is not a text");
        clip->SetIdentity(it->get<std::string>());
    }
    auto len = data.find("length");
    // The order matters: the type is checked before get<double> reads the number.
    if (len == data.end() || !len->is_number() || !std::isfinite(len->get<double>()) || len->get<double>() < 0)
        return fail("\"length\" must be a number of seconds, 0 or more");
    clip->length_ = len->get<float>();
    // Clears the caller's string so that an earlier message is not taken for this call's.
    if (error) error->clear();
    return clip;
}

std::unique_ptr<VideoClip> VideoClip::LoadFromFile(const std::filesystem::path& file) {
    auto data = ReadJsonFile(file);
    if (!data) return nullptr;
    std::string message;
    auto clip = FromJson(*data, file.string(), &message);
    if (!clip) Log::Error(message);
    return clip;
}

std::unique_ptr<VideoClip> VideoClip::Make(std::string name, float length) {
    auto clip = std::make_unique<VideoClip>();
    clip->SetIdentity(std::move(name));
    // A negative length becomes 0, and so does NaN, because std::max keeps its first argument when
    // the comparison fails.
    clip->length_ = std::max(0.0f, length);
    return clip;
}

}  // namespace engine
