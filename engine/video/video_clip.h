#pragma once
// Video clips: a name and a length. Nothing is decoded; players keep the time.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/inline_clip.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"

namespace engine {

class VideoClip : public Resource {
public:
    static constexpr const char* kExtension = ".video.json";
    static std::unique_ptr<VideoClip> LoadFromFile(const std::filesystem::path& file);
    static std::unique_ptr<VideoClip> FromJson(const nlohmann::json& data, std::string_view where, std::string* error);
    static std::unique_ptr<VideoClip> Make(std::string name, float length);

    // Seconds.
    float length() const { return length_; }

private:
    float length_ = 0;
};

template <>
struct FieldCodec<VideoClip*> : InlineClipCodec<VideoClip> {};

}  // namespace engine
