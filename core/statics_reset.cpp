#include "core/statics_reset.h"

#include <vector>

#include "engine/scene/engine.h"

namespace korvane {
namespace {

class SceneStatics final : public engine::System {
public:
    std::vector<void (*)()> resets;
    void OnSceneUnloading(engine::Scene&) override {
        for (auto reset : resets) reset();
    }
};

SceneStatics& Statics() {
    // Lives for the whole run, like every engine system.
    static SceneStatics* statics = [] {
        auto* s = new SceneStatics;
        engine::Engine::Get().AddSystem(s);
        return s;
    }();
    return *statics;
}

}  // namespace

StaticsReset::StaticsReset(void (*reset)(), StaticsLife life) {
    engine::Engine::Get().AddResetHook(reset);
    if (life == StaticsLife::Scene) Statics().resets.push_back(reset);
}

}  // namespace korvane
