/*
 * Checks a clip's optional name and required length, returning the reason for a refusal or nothing
 * on success.
 */
#include "engine/resources/clip_metadata.h"

#include <cmath>

namespace engine {

std::optional<std::string> ReadClipHeader(const nlohmann::json& data, Resource& clip, float& length) {
    if (!data.is_object()) return "clip data is not an object";
    if (auto it = data.find("name"); it != data.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) return "\"name\" is not a text";
        clip.SetIdentity(it->get<std::string>());
    }
    auto len = data.find("length");
    // The type is tested before the value is read, since get would throw on a text.
    if (len == data.end() || !len->is_number() || !std::isfinite(len->get<double>()) || len->get<double>() < 0)
        return "\"length\" must be a number of seconds, 0 or more";
    // Set only on success, though the clip may already have its new identity when the length is
    // refused.
    length = len->get<float>();
    return std::nullopt;
}

}  // namespace engine
