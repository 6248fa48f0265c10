#pragma once
// Animation clips as the game sees them: a name, a length, a wrap mode and the
// events that call methods by name at given times. There are no curves: the
// engine keeps clip bookkeeping only (docs/animation-audio-video.md).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/inline_clip.h"
#include "engine/base/name.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/type_registry.h"

namespace engine {

// What a state does when its time runs past either end of the clip.
enum class WrapMode {
    Once,          // stops and rewinds at the end
    Loop,          // starts again from the other end
    PingPong,      // turns round at either end
    ClampForever,  // holds the end pose and keeps playing
};

const char* WrapModeName(WrapMode mode);
bool ParseWrapMode(std::string_view text, WrapMode& out);

// One clip event: at `time` seconds into the clip, `method` is called on every
// component of the animated object, with no value or one int, float, string or bool.
struct AnimationEvent {
    using Argument = std::variant<std::monostate, int, float, std::string, bool>;

    float time = 0;
    Name method;
    Argument argument;

    // The value as a message argument; it refers into this event.
    MessageArg messageArg() const;
};

class AnimationClip : public Resource {
public:
    static constexpr const char* kExtension = ".anim.json";
    static std::unique_ptr<AnimationClip> LoadFromFile(const std::filesystem::path& file);
    // From metadata; `error` gets the reason when none is made, or a warning
    // (an event that can never fire) when one is.
    static std::unique_ptr<AnimationClip> FromJson(const nlohmann::json& data, std::string_view where,
                                                   std::string* error);
    // A clip made in code (tests, generated content).
    static std::unique_ptr<AnimationClip> Make(std::string name, float length, WrapMode wrapMode = WrapMode::Once,
                                               std::vector<AnimationEvent> events = {});

    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    // Sorted by time; equal times keep their written order.
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    float length_ = 0;
    WrapMode wrapMode_ = WrapMode::Once;
    std::vector<AnimationEvent> events_;
};

template <>
struct FieldCodec<AnimationClip*> : InlineClipCodec<AnimationClip> {};

}  // namespace engine
