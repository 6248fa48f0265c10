#pragma once
// Clip fields of components (animation, audio and video clips) take either a
// resource name or the clip's metadata written in place:
//   "clip": "Anim/Doors/BigDoorOpen"
//   "clip": {"name": "BigDoorOpen", "length": 2.5, "wrapMode": "Once"}
// Templates are rebuilt at every spawn, so an inline clip is kept once per
// distinct text: every copy of a template shares one clip, as loaded ones do.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/json_file.h"
#include "engine/resources/resources.h"
#include "engine/scene/load_context.h"

namespace engine {

// T: a Resource with `static std::unique_ptr<T> FromJson(const Json&, std::string_view where, std::string* error)`.
template <class T>
struct InlineClipCodec {
    static bool Read(const nlohmann::json& j, T*& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (j.is_string() || (j.is_object() && j.contains("resource"))) {
            const nlohmann::json& name = j.is_string() ? j : j["resource"];
            if (!name.is_string()) return false;
            v = Resources::Load<T>(name.get<std::string>());
            if (!v) ctx.Warn("resource \"" + name.get<std::string>() + "\" not found");
            return true;
        }
        if (!j.is_object()) return false;
        if (!j.contains("name")) {
            ctx.Warn("an inline clip needs a \"name\"");
            return false;
        }
        std::string key = j.dump();
        auto& kept = Kept();
        if (auto it = kept.find(key); it != kept.end()) {
            v = it->second.get();
            return true;
        }
        std::string error;
        std::unique_ptr<T> clip = T::FromJson(j, "inline clip", &error);
        if (!clip) {
            ctx.Warn(error);
            return false;
        }
        if (!error.empty()) ctx.Warn(error);
        v = clip.get();
        kept.emplace(std::move(key), std::move(clip));
        return true;
    }
    static void Write(nlohmann::json& out, T* const& v, SaveContext&) {
        if (!v) {
            out = nullptr;
            return;
        }
        // A clip that came from a file is written by name; an inline one in full.
        auto& kept = Kept();
        for (const auto& [text, clip] : kept)
            if (clip.get() == v) {
                auto data = ParseJson(text, "inline clip", nullptr);
                if (data) out = std::move(*data);
                else out = nullptr;
                return;
            }
        out = v->path();
    }
    static std::string TypeName() { return "clip"; }

private:
    // Lives for the whole run, like loaded resources referred to by live objects.
    static std::map<std::string, std::unique_ptr<T>>& Kept() {
        static std::map<std::string, std::unique_ptr<T>> kept;
        return kept;
    }
};

}  // namespace engine
