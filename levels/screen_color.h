#pragma once
// The full-screen tint on a camera: the finished picture goes through one pass
// of the overlay shader, chosen by the blend mode, with the tint colour.
#include "engine/math/types.h"
#include "engine/render/image_effect.h"
#include "levels/overlay_blend_mode.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

namespace korvane {

class ScreenColor : public engine::ImageEffect {
    KV_COMPONENT(ScreenColor, engine::ImageEffect)
public:
    OverlayBlendMode blendMode = OverlayBlendMode::Overlay;
    float intensity = 1;
    engine::Color mainColor{1, 1, 1, 1};
    engine::Shader* overlayShader = nullptr;
    engine::Material* overlayMaterial = nullptr;

    // Whether the device and the shader can draw the tint; the material is made once.
    virtual bool CheckResources();
    void OnRenderImage(const engine::RenderTexture& source, engine::RenderTexture& destination) override;
};

}  // namespace korvane
