/*
 * Looks up the object's own mesh renderer at start and disables it; a missing one is logged and
 * nothing else happens.
 */
#include "levels/hide_renderer.h"

#include "engine/base/log.h"
#include "engine/render/renderer.h"

namespace korvane {

KV_REGISTER(HideRenderer) {}

void HideRenderer::Start() {
    render = GetComponent<engine::MeshRenderer>();
    KV_FAIL_IF(!render, , "HideRenderer {} has no mesh renderer to hide", name());
    render->SetEnabled(false);
}

}  // namespace korvane
