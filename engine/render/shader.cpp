/*
 * Makes shaders in two separate ways: from a JSON description, or by name from a map that creates
 * what it lacks. A shader loaded from a file is not entered in that map.
 */
#include "engine/render/shader.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/scene/scene_data.h"

namespace engine {

std::unique_ptr<Shader> Shader::LoadFromFile(const std::filesystem::path& file) {
    auto json = ReadJsonFile(file);
    if (!json) return nullptr;
    auto s = std::make_unique<Shader>();
    auto name = file.filename().string();
    // Cuts off the whole double extension, so "Glow.shader.json" gives "Glow". The file name must
    // be at least as long as the extension.
    s->shaderName_ = name.substr(0, name.size() - std::string_view(kExtension).size());
    if (!json->is_object()) {
        Log::Warning(fmt::format("{}: a shader file holds an object", file.string()));
        return s;
    }
    // A member of the wrong type is passed over and the default stays, here the name taken from
    // the file.
    if (auto it = json->find("name"); it != json->end() && it->is_string()) s->shaderName_ = it->get<std::string>();
    if (auto it = json->find("passes"); it != json->end() && it->is_number_integer()) s->passCount_ = it->get<int>();
    if (auto it = json->find("supported"); it != json->end() && it->is_boolean()) s->supported_ = it->get<bool>();
    return s;
}

Shader* Shader::Find(std::string_view name) {
    // The transparent comparison looks up a string_view without building a string. The map owns
    // each shader through a pointer, so its address holds as more are added.
    static std::map<std::string, std::unique_ptr<Shader>, std::less<>> byName;
    auto it = byName.find(name);
    if (it == byName.end()) {
        auto s = std::make_unique<Shader>();
        s->shaderName_ = std::string(name);
        s->SetIdentity(std::string(name));
        it = byName.emplace(std::string(name), std::move(s)).first;
    }
    return it->second.get();
}

}  // namespace engine
