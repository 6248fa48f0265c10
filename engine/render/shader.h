#pragma once
// Shaders by name. Headless every shader exists and is supported unless a
// test says otherwise; a pass can be given a CPU stand-in so that an image
// effect's result can be checked.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/resources.h"

namespace engine {

class Material;
class RenderTexture;

class Shader : public Resource {
public:
    // "<name>.shader.json": {"name": "Hidden/Overlay", "passes": 5, "supported": true}, all optional.
    static constexpr const char* kExtension = ".shader.json";
    static std::unique_ptr<Shader> LoadFromFile(const std::filesystem::path& file);

    // The shader of that name, made on first use; it lives for the run.
    static Shader* Find(std::string_view name);

    const std::string& shaderName() const { return shaderName_; }
    bool isSupported() const { return supported_; }
    void SetSupported(bool supported) { supported_ = supported; }
    // Number of passes; -1 when unknown (any pass is accepted).
    int passCount() const { return passCount_; }
    void SetPassCount(int count) { passCount_ = count; }

    using CpuPass = std::function<void(const RenderTexture& source, RenderTexture& destination,
                                       const Material& material, int pass)>;
    const CpuPass& cpuPass() const { return cpuPass_; }
    void SetCpuPass(CpuPass pass) { cpuPass_ = std::move(pass); }

private:
    std::string shaderName_;
    bool supported_ = true;
    int passCount_ = -1;
    CpuPass cpuPass_;
};

}  // namespace engine
