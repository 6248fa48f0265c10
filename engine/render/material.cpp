/*
 * Builds materials from JSON files or at run time and stores their properties in maps keyed by
 * name. LoadFromFile feeds what it parses through the same setters that callers use, so both
 * routes keep the same rule: a name is held as a vector or as a colour, not both, and either
 * getter converts from the other kind. Create and CreateCopy name the new material and hand its
 * ownership to RunTimeAssets, so their callers get a pointer they must not delete.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/render/run_time_assets.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_data.h"

namespace engine {
namespace {

// Four numbers are tried before three. Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour.
// On failure c is left untouched.
bool ReadColor(const Json& j, Color& c) {
    float v[4] = {0, 0, 0, 1};
    if (!codec::ReadFloats(j, v, 4) && !codec::ReadFloats(j, v, 3)) return false;
    c = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

// Returns null only when the JSON cannot be read or its root is not an object. A bad entry inside
// is logged and skipped, and the rest still loads. Later sections win: "color" [1, 0, 0] followed
// by "_Color" [0, 0, 1] under "colors" ends up blue, and a name in both "vectors" and "colors"
// ends up a colour.
std::unique_ptr<Material> Material::LoadFromFile(const std::filesystem::path& file) {
    auto json = ReadJsonFile(file);
    if (!json) return nullptr;
    if (!json->is_object()) {
        Log::Warning(fmt::format("{}: a material file holds an object", file.string()));
        return nullptr;
    }
    auto m = std::make_unique<Material>();
    auto warn = [&](std::string_view what) { Log::Warning(fmt::format("{}: bad {}", file.string(), what)); };
    const Json& j = *json;
    if (j.contains("shader")) {
        if (j["shader"].is_string()) m->shader_ = Shader::Find(j["shader"].get<std::string>());
        else warn("shader");
    }
    if (j.contains("color")) {
        Color c;
        if (ReadColor(j["color"], c)) m->SetColor(c);
        else warn("color");
    }
    if (j.contains("mainTexture")) {
        if (j["mainTexture"].is_string())
            m->SetMainTexture(Resources::Load<Texture2D>(j["mainTexture"].get<std::string>()));
        else warn("mainTexture");
    }
    if (auto it = j.find("floats"); it != j.end() && it->is_object())
        for (const auto& [k, v] : it->items()) {
            if (v.is_number()) m->SetFloat(k, v.get<float>());
            else warn("float " + k);
        }
    if (auto it = j.find("vectors"); it != j.end() && it->is_object())
        for (const auto& [k, v] : it->items()) {
            // Components not given stay 0, so [2, 3] becomes (2, 3, 0, 0).
            float f[4] = {0, 0, 0, 0};
            if (codec::ReadFloats(v, f, 4) || codec::ReadFloats(v, f, 3) || codec::ReadFloats(v, f, 2))
                m->SetVector(k, {f[0], f[1], f[2], f[3]});
            else warn("vector " + k);
        }
    if (auto it = j.find("colors"); it != j.end() && it->is_object())
        for (const auto& [k, v] : it->items()) {
            Color c;
            if (ReadColor(v, c)) m->SetColor(k, c);
            else warn("color " + k);
        }
    if (auto it = j.find("textures"); it != j.end() && it->is_object())
        for (const auto& [k, v] : it->items()) {
            if (v.is_string()) m->SetTexture(k, Resources::Load<Texture2D>(v.get<std::string>()));
            else warn("texture " + k);
        }
    return m;
}

// A null shader is accepted; the material is then called "New Material".
Material* Material::Create(Shader* shader) {
    auto m = std::make_unique<Material>(shader);
    m->SetIdentity(shader ? shader->shaderName() : "New Material");
    return RunTimeAssets::Keep(std::move(m));
}

// The texture and shader pointers are copied, not what they point to. Copying a copy adds the
// suffix again: "Stone (Instance) (Instance)".
Material* Material::CreateCopy(const Material& source) {
    auto m = std::make_unique<Material>(source);
    m->SetIdentity(source.name() + " (Instance)");
    return RunTimeAssets::Keep(std::move(m));
}

std::string Material::shaderName() const { return shader_ ? shader_->shaderName() : std::string(); }

void Material::SetFloat(std::string_view name, float value) {
    // The maps compare with std::less<>, so the lookup takes a string_view directly and a
    // std::string is built only for a new name.
    if (auto it = floats_.find(name); it != floats_.end()) it->second = value;
    else floats_.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    // GetColor looks in colors_ first, so a colour left under this name would hide the new vector
    // from it.
    if (auto c = colors_.find(name); c != colors_.end()) colors_.erase(c);
    if (auto it = vectors_.find(name); it != vectors_.end()) it->second = value;
    else vectors_.emplace(std::string(name), value);
}

Vector4 Material::GetVector(std::string_view name) const {
    if (auto it = vectors_.find(name); it != vectors_.end()) return it->second;
    // A colour and a vector of the same name are one property on the device.
    if (auto it = colors_.find(name); it != colors_.end())
        return {it->second.r, it->second.g, it->second.b, it->second.a};
    return Vector4(0.0f);
}

void Material::SetColor(std::string_view name, const Color& value) {
    // The mirror of SetVector: GetVector looks in vectors_ first and would otherwise return the
    // old vector.
    if (auto v = vectors_.find(name); v != vectors_.end()) vectors_.erase(v);
    if (auto it = colors_.find(name); it != colors_.end()) it->second = value;
    else colors_.emplace(std::string(name), value);
}

Color Material::GetColor(std::string_view name) const {
    if (auto it = colors_.find(name); it != colors_.end()) return it->second;
    if (auto it = vectors_.find(name); it != vectors_.end())
        return {it->second.x, it->second.y, it->second.z, it->second.w};
    // The default differs by getter: a name never set reads white here but all zeros through
    // GetVector.
    return {1, 1, 1, 1};
}

// Setting null keeps the name in the map, so HasProperty still reports it although GetTexture
// returns null.
void Material::SetTexture(std::string_view name, Texture* texture) {
    if (auto it = textures_.find(name); it != textures_.end()) it->second = texture;
    else textures_.emplace(std::string(name), texture);
}

Texture* Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view name) const {
    return floats_.contains(name) || vectors_.contains(name) || colors_.contains(name) || textures_.contains(name);
}

// Whole maps are replaced, so a property that other lacks disappears from this material. The
// shader stays as it is.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    colors_ = other.colors_;
    textures_ = other.textures_;
}

}  // namespace engine
