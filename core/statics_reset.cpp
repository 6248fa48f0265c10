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
    static SceneStatics* statics = new SceneStatics;
    return *statics;
}

}  // namespace

StaticsReset::StaticsReset(void (*reset)(), StaticsLife life) {
    engine::Engine::Get().AddResetHook(reset);
    if (life == StaticsLife::Scene) Statics().resets.push_back(reset);
}

void StaticsReset::SceneFilling() {
    // Joins the engine's systems only once a scene holds game objects, so a
    // program (or test) that never plays a level runs the engine's alone.
    static const bool joined = [] {
        engine::Engine::Get().AddSystem(&Statics(), engine::SystemRank::Application);
        return true;
    }();
    (void)joined;
}

}  // namespace korvane
