#pragma once
// Materials: a shader and a bag of named properties. "_Color" is the colour
// and "_MainTex" the main texture. Shared materials come from files
// ("<name>.mat.json") and are shared by every renderer that uses them;
// materials made at run time (Create, CreateCopy, a renderer's own copy) live
// until the scene that made them is unloaded.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/types.h"
#include "engine/resources/resources.h"

namespace engine {

class Shader;
class Texture;

class Material : public Resource {
public:
    // {"shader": "Standard", "color": [r, g, b, a], "mainTexture": "Textures/x",
    //  "floats": {"_Offset": 0}, "vectors": {"Size": [x, y, z, w]},
    //  "colors": {"_Tint": [r, g, b]}, "textures": {"_Mask": "Textures/y"}}
    static constexpr const char* kExtension = ".mat.json";
    static std::unique_ptr<Material> LoadFromFile(const std::filesystem::path& file);

    static Material* Create(Shader* shader);
    // A copy with every property, named "<name> (Instance)".
    static Material* CreateCopy(const Material& source);

    Material() = default;
    explicit Material(Shader* shader) : shader_(shader) {}
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    Shader* shader() const { return shader_; }
    void SetShader(Shader* shader) { shader_ = shader; }
    // The shader's name, "" without one.
    std::string shaderName() const;

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }

    // A property never set reads 0 (white for a colour, none for a texture).
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    Texture* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;
    void CopyPropertiesFromMaterial(const Material& other);

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, Texture*, std::less<>>& textures() const { return textures_; }

private:
    Shader* shader_ = nullptr;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Texture*, std::less<>> textures_;
};

}  // namespace engine
