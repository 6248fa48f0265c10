// The frame's render step: after the after-frame steps, every enabled camera
// on an active object renders its image through its image effects.
#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {

class RenderSystem : public System {
public:
    void OnLateUpdate(float) override {
        Graphics::ClearBlits();
        auto cams = Camera::allCameras();
        std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
        std::vector<Ref<Camera>> order(cams.begin(), cams.end());
        for (const auto& c : order)
            if (Camera* cam = c.get(); cam && cam->enabled()) cam->Render();
    }
};

SystemRegistrar<RenderSystem> registrar{SystemRank::Render};

}  // namespace
}  // namespace engine
