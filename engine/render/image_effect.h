#pragma once
// Post-processing of a camera's finished image. An image effect is a
// component on the camera's object; each frame the camera hands it the image
// so far and takes what it writes as the next. The device has no GPU: a
// material pass is recorded (shader, pass, the material's properties at that
// moment) and, unless the shader has a CPU stand-in, the image passes as it is.
#include <map>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

class Material;
class Shader;

class SystemInfo {
public:
    static bool supportsImageEffects();
    static void SetSupportsImageEffects(bool supported);
    static bool supportsDepthTexture();
    static void SetSupportsDepthTexture(bool supported);
    static void Reset();
};

class Graphics {
public:
    // A plain copy.
    static void Blit(const RenderTexture& source, RenderTexture& destination);
    // Through one pass of the material (-1: every pass). A pass the shader
    // does not have is logged and the image copied.
    static void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material, int pass = -1);

    struct BlitRecord {
        bool copy = true;  // no material
        std::string material;
        std::string shader;
        int pass = -1;
        std::map<std::string, float, std::less<>> floats;
        std::map<std::string, Vector4, std::less<>> vectors;
        std::map<std::string, Color, std::less<>> colors;
        int width = 0, height = 0;
    };
    // This frame's blits, in order (cleared when the frame's rendering starts).
    static const std::vector<BlitRecord>& blits();
    static void ClearBlits();
};

class ImageEffect : public Component {
    KV_COMPONENT(ImageEffect, Component)

public:
    // Called with the image so far; the default copies it.
    virtual void OnRenderImage(const RenderTexture& source, RenderTexture& destination);

    bool isSupported() const { return supported_; }
    void OnEnable() override;

protected:
    // Whether the device can run image effects (and give a depth image when
    // asked); when not, the effect is switched off.
    bool CheckSupport(bool needDepth = false);
    // `current` when it already uses `shader`, else a new material for it.
    // None, and the effect switched off, when the shader is missing or unsupported.
    Material* CheckShaderAndCreateMaterial(Shader* shader, Material* current);
    // Logs that the effect switched itself off.
    void ReportAutoDisable();
    void NotSupported();

private:
    bool supported_ = true;
};

}  // namespace engine
