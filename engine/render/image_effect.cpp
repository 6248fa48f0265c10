/*
 * Stands in for a graphics device: it holds two capability switches and a list of blit records,
 * and a system registered at Device rank restores both when the engine resets. Each Graphics::Blit
 * call appends one record and then fills the destination, by a copy or by the shader's CPU pass.
 * ImageEffect builds on this: its default OnRenderImage is a plain blit, and its support checks
 * end in NotSupported, which disables the component, when a capability or the shader is lacking.
 */
#include "engine/render/image_effect.h"

#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

struct DeviceState {
    bool imageEffects = true;
    bool depthTexture = true;
};

DeviceState& D() {
    static DeviceState d;
    return d;
}

std::vector<Graphics::BlitRecord>& Blits() {
    static std::vector<Graphics::BlitRecord> b;
    return b;
}

class DeviceSystem : public System {
public:
    void OnReset() override {
        SystemInfo::Reset();
        Graphics::ClearBlits();
    }
};

SystemRegistrar<DeviceSystem> registrar{SystemRank::Device};

}  // namespace

bool SystemInfo::supportsImageEffects() { return D().imageEffects; }
void SystemInfo::SetSupportsImageEffects(bool supported) { D().imageEffects = supported; }
bool SystemInfo::supportsDepthTexture() { return D().depthTexture; }
void SystemInfo::SetSupportsDepthTexture(bool supported) { D().depthTexture = supported; }
void SystemInfo::Reset() { D() = DeviceState{}; }

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination) {
    BlitRecord r;
    r.width = source.width();
    r.height = source.height();
    Blits().push_back(std::move(r));
    destination.CopyFrom(source);
}

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material, int pass) {
    // The plain overload makes its own record, so returning here keeps it to one per call.
    if (!material) {
        Blit(source, destination);
        return;
    }
    BlitRecord r;
    r.copy = false;
    r.material = material->name();
    r.shader = material->shaderName();
    r.pass = pass;
    // The property maps are copied, so later changes to the material leave this record as it was.
    r.floats = material->floats();
    r.vectors = material->vectors();
    r.colors = material->colors();
    r.width = source.width();
    r.height = source.height();
    Blits().push_back(std::move(r));
    const Shader* shader = material->shader();
    // The record is already stored, so a refused pass still appears in blits(). Passes count from
    // 0: a shader with 2 passes takes 0 and 1 and refuses 2, while -1 gets through. A negative
    // passCount() switches the check off.
    if (shader && shader->passCount() >= 0 && pass >= shader->passCount()) {
        Log::ErrorOnce(fmt::format("Blit: shader {} has no pass {}", shader->shaderName(), pass));
        destination.CopyFrom(source);
        return;
    }
    if (shader && shader->cpuPass()) {
        // The pass starts with a fresh image of the source's size. Source and destination must be
        // different objects, because this assignment replaces the destination before the pass
        // reads the source.
        destination = RenderTexture(source.width(), source.height());
        shader->cpuPass()(source, destination, *material, pass);
        return;
    }
    destination.CopyFrom(source);
}

const std::vector<Graphics::BlitRecord>& Graphics::blits() { return Blits(); }
void Graphics::ClearBlits() { Blits().clear(); }

KV_REGISTER(ImageEffect) {}

void ImageEffect::OnRenderImage(const RenderTexture& source, RenderTexture& destination) {
    Graphics::Blit(source, destination);
}

void ImageEffect::OnEnable() { supported_ = true; }

// Depth support matters only when needDepth is true. Success marks the effect as supported but
// does not enable a component that an earlier failure disabled.
bool ImageEffect::CheckSupport(bool needDepth) {
    supported_ = true;
    if (!SystemInfo::supportsImageEffects() || (needDepth && !SystemInfo::supportsDepthTexture())) {
        NotSupported();
        return false;
    }
    return true;
}

Material* ImageEffect::CheckShaderAndCreateMaterial(Shader* shader, Material* current) {
    if (!shader) {
        Log::Error(fmt::format("Missing shader in {} ({})", name(), GetType().name()));
        NotSupported();
        return nullptr;
    }
    if (!shader->isSupported()) {
        NotSupported();
        Log::Error(fmt::format("The shader {} on effect {} ({}) is not supported on this platform",
                               shader->shaderName(), name(), GetType().name()));
        return nullptr;
    }
    // Reusing the material keeps the properties set on it; a new one starts with none.
    if (current && current->shader() == shader) return current;
    return Material::Create(shader);
}

void ImageEffect::ReportAutoDisable() {
    Log::Warning(fmt::format("The image effect {} ({}) has been disabled as it is not supported on this device", name(),
                             GetType().name()));
}

// supported_ stays false until OnEnable or CheckSupport sets it again.
void ImageEffect::NotSupported() {
    SetEnabled(false);
    supported_ = false;
}

}  // namespace engine
