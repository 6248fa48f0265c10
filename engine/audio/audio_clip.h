#pragma once
// Sound clips: a name and a length. There is no sound device here; sources
// keep what would be heard from these lengths (engine/audio/audio_source.h).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/inline_clip.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"

namespace engine {

class AudioClip : public Resource {
public:
    static constexpr const char* kExtension = ".audio.json";
    static std::unique_ptr<AudioClip> LoadFromFile(const std::filesystem::path& file);
    static std::unique_ptr<AudioClip> FromJson(const nlohmann::json& data, std::string_view where, std::string* error);
    static std::unique_ptr<AudioClip> Make(std::string name, float length);

    // Seconds at pitch 1.
    float length() const { return length_; }
    // Samples at the reference rate of 44,100 per second.
    static constexpr int kReferenceRate = 44100;

private:
    float length_ = 0;
};

template <>
struct FieldCodec<AudioClip*> : InlineClipCodec<AudioClip> {};

}  // namespace engine
