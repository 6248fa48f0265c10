/*
 * Keeps one shared count of debug line and ray requests, which a hook registered during static
 * initialisation sets back to zero on engine reset.
 */
#include "engine/render/debug_draw.h"

#include "engine/scene/engine.h"

namespace engine {
namespace {

int g_drawCalls = 0;
// The comma expression registers the hook and yields true; the constant exists only to run it.
[[maybe_unused]] const bool g_resets = (Engine::Get().AddResetHook([] { g_drawCalls = 0; }), true);

}  // namespace

void Debug::DrawLine(const Vector3&, const Vector3&, const Color&, float) { ++g_drawCalls; }
void Debug::DrawRay(const Vector3&, const Vector3&, const Color&, float) { ++g_drawCalls; }
int Debug::drawCalls() { return g_drawCalls; }

}  // namespace engine
