#pragma once
// The screen tint at a point, from the level's colour probes: a blend of the
// nearest few within reach, always at half brightness. One state for the
// whole run; each level's probe manager installs its own table.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "levels/color_probe_data.h"
#include "levels/color_probe_node.h"

namespace korvane {

class ColorProbeController {
public:
    static constexpr int kDefaultMaxColorProbe = 2;

    static int maxColorProbe;
    static std::shared_ptr<std::vector<ColorProbeData>> data;
    static std::list<ColorProbeNode> node;  // nearest first
    static bool isReady;
    static bool isAlreadyLogged;

    static int MaxColorProbe() { return maxColorProbe; }
    static void SetMaxColorProbe(int value) { maxColorProbe = value < 0 ? 0 : value; }
    static bool IsReady() { return isReady; }

    // False, with nothing changed, for a missing table.
    static bool Init(std::shared_ptr<std::vector<ColorProbeData>> table);
    static engine::Color GetColor(const engine::Vector3& position, float maxDistance, const engine::Color& baseColor,
                                  const engine::Color& invalidColor);
    static void FindNearest(const engine::Vector3& position, float maxDistance);
    static void AddIfLess(float sqrDistance, const ColorProbeData& entry);
    static void LogOnce(const std::string& message);

    static void ResetStatics();
};

}  // namespace korvane
