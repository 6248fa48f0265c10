/*
 * Takes a snapshot of the scene's probes in Awake and installs it, with the probe limit, in the
 * static controller. Colours and positions are copied, so a probe moved or recoloured later still
 * tints as it was until a new table is installed.
 */
#include "levels/color_probe_manager.h"

#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "levels/color_probe.h"
#include "levels/color_probe_controller.h"

namespace korvane {

KV_REGISTER(ColorProbeManager) { t.Field("maxColorProb", &ColorProbeManager::maxColorProb); }

void ColorProbeManager::Awake() {
    ColorProbeController::SetMaxColorProbe(maxColorProb);
    auto table = std::make_shared<std::vector<ColorProbeData>>();
    for (ColorProbe* probe : gameObject()->scene()->FindObjectsOfType<ColorProbe>()) {
        engine::GameObject* go = probe->gameObject();
        table->emplace_back(probe->GetColor(), probe->weight, go->transform()->position(), go->activeInHierarchy());
    }
    if (!ColorProbeController::Init(std::move(table)))
        engine::Log::Message("ERROR: Failed to initialize ColorProbController.");
}

}  // namespace korvane
