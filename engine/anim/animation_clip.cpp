/*
 * Turns JSON metadata into animation clips, or builds them straight from values. A file load goes
 * through ReadJsonFile to FromJson, which reads the header, the optional wrap mode and the events
 * one by one, then sorts the events by time. Malformed data yields no clip, while events outside
 * the clip's length only yield a warning; both texts come back through the same error string.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/resources/clip_metadata.h"
#include "engine/scene/scene_data.h"

namespace engine {

namespace {

// Read in both directions, so a mode added here can be parsed and printed at once; the error text
// in FromJson lists the names separately.
constexpr std::pair<WrapMode, const char*> kWrapNames[] = {
    {WrapMode::Once, "Once"},
    {WrapMode::Loop, "Loop"},
    {WrapMode::PingPong, "PingPong"},
    {WrapMode::ClampForever, "ClampForever"},
};

// Fills ev as it goes, so after a false return ev may be half written and must be dropped;
// FromJson abandons the whole clip then.
bool ReadEvent(const nlohmann::json& j, AnimationEvent& ev, std::string& why) {
    if (!j.is_object()) {
        why = "an event is not an object";
        return false;
    }
    if (!j.contains("time") || !j["time"].is_number()) {
        why = "an event has no number \"time\"";
        return false;
    }
    if (!j.contains("method") || !j["method"].is_string() || j["method"].get<std::string>().empty()) {
        why = "an event has no \"method\"";
        return false;
    }
    ev.time = j["time"].get<float>();
    ev.method = Name(j["method"].get<std::string>());
    int values = 0;
    if (auto it = j.find("int"); it != j.end()) {
        // A value written as 2.0 counts as floating point in the parser and is refused here.
        if (!it->is_number_integer()) {
            why = "event \"int\" is not a whole number";
            return false;
        }
        ev.argument = it->get<int>();
        ++values;
    }
    if (auto it = j.find("float"); it != j.end()) {
        if (!it->is_number()) {
            why = "event \"float\" is not a number";
            return false;
        }
        ev.argument = it->get<float>();
        ++values;
    }
    if (auto it = j.find("string"); it != j.end()) {
        if (!it->is_string()) {
            why = "event \"string\" is not a string";
            return false;
        }
        ev.argument = it->get<std::string>();
        ++values;
    }
    if (auto it = j.find("bool"); it != j.end()) {
        if (!it->is_boolean()) {
            why = "event \"bool\" is not true or false";
            return false;
        }
        ev.argument = it->get<bool>();
        ++values;
    }
    // The count catches what the argument alone would hide: with "int": 1 and "bool": true the
    // second overwrites the first, and values is 2.
    if (values > 1) {
        why = "an event carries more than one value";
        return false;
    }
    return true;
}

void SortEvents(std::vector<AnimationEvent>& events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace

const char* WrapModeName(WrapMode mode) {
    for (const auto& [m, n] : kWrapNames)
        if (m == mode) return n;
    return "?";
}

// Matching is exact, so "loop" fails; out keeps its value on failure.
bool ParseWrapMode(std::string_view text, WrapMode& out) {
    for (const auto& [m, n] : kWrapNames)
        if (text == n) {
            out = m;
            return true;
        }
    return false;
}

MessageArg AnimationEvent::messageArg() const {
    // v is bound by reference because the result refers into the event; a by-value copy would be
    // gone once the lambda returns.
    return std::visit(
        [](const auto& v) -> MessageArg {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) return MessageArg{};
            else return MessageArg(v);
        },
        argument);
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& data, std::string_view where,
                                                       std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<AnimationClip> {
        if (error) *error = fmt::format("{}: {}", where, why);
        return nullptr;
    };
    auto clip = std::make_unique<AnimationClip>();
    if (auto why = ReadClipHeader(data, *clip, clip->length_)) return fail(*why);
    if (auto it = data.find("wrapMode"); it != data.end()) {
        if (!it->is_string() || !ParseWrapMode(it->get<std::string>(), clip->wrapMode_))
            return fail("\"wrapMode\" must be Once, Loop, PingPong or ClampForever");
    }
    if (auto it = data.find("events"); it != data.end()) {
        if (!it->is_array()) return fail("\"events\" is not a list");
        for (const auto& e : *it) {
            AnimationEvent ev;
            std::string why;
            if (!ReadEvent(e, ev, why)) return fail(why);
            clip->events_.push_back(std::move(ev));
        }
    }
    SortEvents(clip->events_);
    // Events outside the range stay in the clip: with a length of 2.5, one at 3 s adds to this
    // text while one at exactly 2.5 s passes.
    std::string late;
    for (const auto& ev : clip->events_)
        if (ev.time < 0 || ev.time > clip->length_)
            late += fmt::format("{}event {} at {} s lies outside the clip (0..{} s) and never fires",
                                late.empty() ? "" : "; ", ev.method.str(), ev.time, clip->length_);
    // Written on success too, so an older message in the caller's string cannot be taken for a
    // warning.
    if (error) *error = late.empty() ? std::string() : fmt::format("{}: {}", where, late);
    return clip;
}

std::unique_ptr<AnimationClip> AnimationClip::LoadFromFile(const std::filesystem::path& file) {
    auto data = ReadJsonFile(file);
    if (!data) return nullptr;  // ReadJsonFile has logged the syntax error
    std::string message;
    auto clip = FromJson(*data, file.string(), &message);
    if (!clip) {
        Log::Error(message);
        return nullptr;
    }
    if (!message.empty()) Log::Warning(message);
    // The file name is the clip's name; a different "name" inside would be lost.
    std::string stem = file.filename().string();
    // Cuts the whole double extension, where path::stem would drop only ".json":
    // BigDoorOpen.anim.json has 21 characters, and 21 - 10 leaves BigDoorOpen. The file name has
    // to end in kExtension.
    stem = stem.substr(0, stem.size() - std::string_view(kExtension).size());
    if (data->contains("name") && clip->name() != stem)
        Log::Warning(fmt::format("{}: clip \"name\" {} differs from its file name; the file name is used",
                                 file.string(), clip->name()));
    return clip;
}

std::unique_ptr<AnimationClip> AnimationClip::Make(std::string name, float length, WrapMode wrapMode,
                                                   std::vector<AnimationEvent> events) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetIdentity(std::move(name));
    // A negative length becomes 0, and so does NaN, because max keeps its first argument when the
    // comparison is false. Events are not checked against the length here.
    clip->length_ = std::max(0.0f, length);
    clip->wrapMode_ = wrapMode;
    clip->events_ = std::move(events);
    SortEvents(clip->events_);
    return clip;
}

}  // namespace engine
