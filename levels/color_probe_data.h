#pragma once
// One colour probe as the tint search sees it, collected when the level starts.
#include "engine/math/types.h"
#include "engine/scene/record.h"

namespace korvane {

struct ColorProbeData {
    bool isActive = false;
    engine::Color color;
    float weight = 0;
    engine::Vector3 position{0.0f};

    ColorProbeData() = default;
    ColorProbeData(const engine::Color& c, float w, const engine::Vector3& p, bool active)
        : isActive(active), color(c), weight(w), position(p) {}
};

KV_RECORD(ColorProbeData) {
    r.Field("isActive", &ColorProbeData::isActive)
        .Field("color", &ColorProbeData::color)
        .Field("weight", &ColorProbeData::weight)
        .Field("position", &ColorProbeData::position);
}

}  // namespace korvane
