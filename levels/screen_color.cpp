/*
 * Draws the camera's picture through one pass of the overlay material, or copies it unchanged when
 * the effect is not supported. OnRenderImage calls CheckResources first each time, so the material
 * is in place before its parameters are set.
 */
#include "levels/screen_color.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ScreenColor) {
    t.Field("blendMode", &ScreenColor::blendMode)
        .Field("intensity", &ScreenColor::intensity)
        .Field("mainColor", &ScreenColor::mainColor)
        .Field("overlayShader", &ScreenColor::overlayShader);
}

bool ScreenColor::CheckResources() {
    CheckSupport(false);
    overlayMaterial = CheckShaderAndCreateMaterial(overlayShader, overlayMaterial);
    if (!isSupported()) ReportAutoDisable();
    return isSupported();
}

void ScreenColor::OnRenderImage(const engine::RenderTexture& source, engine::RenderTexture& destination) {
    if (!CheckResources()) {
        // The destination has to be filled even without the tint, or the picture would be lost
        // here.
        engine::Graphics::Blit(source, destination);
        return;
    }
    overlayMaterial->SetVector("_UV_Transform", engine::Vector4(1, 0, 0, 1));
    overlayMaterial->SetFloat("_Intensity", intensity);
    overlayMaterial->SetColor("_Color", mainColor);
    // The enum's value is the pass index, so the order of the blend modes must match the order of
    // the shader's passes.
    engine::Graphics::Blit(source, destination, overlayMaterial, static_cast<int>(blendMode));
}

}  // namespace korvane
