/*
 * Makes audio clips from metadata, a file or plain values; a header that cannot be read gives no
 * clip and puts the reason in error.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/resources/clip_metadata.h"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::FromJson(const nlohmann::json& data, std::string_view where, std::string* error) {
    auto clip = std::make_unique<AudioClip>();
    if (auto why = ReadClipHeader(data, *clip, clip->length_)) {
        if (error) *error = fmt::format("{}: {}", where, *why);
        return nullptr;
    }
    // Clears any older message, so success is not mistaken for a warning.
    if (error) error->clear();
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& file) {
    return LoadClipFile<AudioClip>(file);
}

std::unique_ptr<AudioClip> AudioClip::Make(std::string name, float length) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetIdentity(std::move(name));
    // Negative and NaN lengths both become 0.
    clip->length_ = std::max(0.0f, length);
    return clip;
}

}  // namespace engine
