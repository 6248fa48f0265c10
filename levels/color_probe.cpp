/*
 * Reads and writes the colour of a probe's mesh material. Both ways go through SharedMaterial,
 * which logs what is missing, and a write swaps in a recoloured copy.
 */
#include "levels/color_probe.h"

#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
// The probe's shared material (and its renderer), or none with the log line.
engine::Material* SharedMaterial(const ColorProbe& probe, engine::MeshRenderer*& renderer) {
    // The renderer is handed back through the reference as well; a non-null material means that it
    // is non-null too, which SetColor relies on.
    renderer = probe.GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Log::Message("ERROR: No MeshRenderer.");
        return nullptr;
    }
    engine::Material* material = renderer->sharedMaterial();
    if (!material) engine::Log::Message("ERROR: No Material.");
    return material;
}
}  // namespace

KV_REGISTER(ColorProbe) { t.Field("weight", &ColorProbe::weight); }

engine::Color ColorProbe::GetColor() {
    engine::MeshRenderer* renderer = nullptr;
    engine::Material* material = SharedMaterial(*this, renderer);
    return material ? material->color() : engine::Color(0, 0, 0, 1);
}

void ColorProbe::SetColor(const engine::Color& color) {
    engine::MeshRenderer* renderer = nullptr;
    engine::Material* material = SharedMaterial(*this, renderer);
    if (!material) return;
    // Colouring the shared material itself would recolour every mesh that uses it. If the copy
    // fails, the renderer keeps the material it had.
    engine::Material* copy = engine::Material::CreateCopy(*material);
    if (!copy) {
        engine::Log::Message("ERROR: Failed to copy material.");
        return;
    }
    copy->SetColor(color);
    renderer->SetSharedMaterial(copy);
}

}  // namespace korvane
