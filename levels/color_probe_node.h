#pragma once
// A probe kept by one tint search, with its distance to the searched point.
#include "engine/math/types.h"
#include "engine/scene/record.h"
#include "levels/color_probe_data.h"

namespace korvane {

struct ColorProbeNode {
    engine::Vector3 position{0.0f};
    engine::Color color;
    float sqrDistance = 0;
    float distance = 0;  // filled once the search is done
    float weight = 0;

    ColorProbeNode() = default;
    ColorProbeNode(float sqrDist, const ColorProbeData& data)
        : position(data.position), color(data.color), sqrDistance(sqrDist), weight(data.weight) {}
};

KV_RECORD(ColorProbeNode) {
    r.Field("position", &ColorProbeNode::position)
        .Field("color", &ColorProbeNode::color)
        .Field("sqrDistance", &ColorProbeNode::sqrDistance)
        .Field("distance", &ColorProbeNode::distance)
        .Field("weight", &ColorProbeNode::weight);
}

}  // namespace korvane
