/*
 * Turns a position into a screen tint. Init installs a probe table, GetColor has FindNearest fill
 * the static node list, nearest first, and the colours in that list are blended by distance and
 * brought to half brightness. All state is static and the list is rewritten by each search, so a
 * result in node lasts only until the next one. Init must succeed before GetColor gives anything
 * but the invalid colour.
 */
#include "levels/color_probe_controller.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>

#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace korvane {

int ColorProbeController::maxColorProbe = ColorProbeController::kDefaultMaxColorProbe;
std::shared_ptr<std::vector<ColorProbeData>> ColorProbeController::data;
std::list<ColorProbeNode> ColorProbeController::node;
bool ColorProbeController::isReady = false;
bool ColorProbeController::isAlreadyLogged = false;

namespace {
const StaticsReset kReset(&ColorProbeController::ResetStatics, StaticsLife::Run);

// Nodes of earlier searches, reused so that the look-up every frame allocates nothing.
std::list<ColorProbeNode> spareNodes;

// Splicing moves a spare node into the list without an allocation; a new one is made only when no
// spare is left.
void PlaceNode(std::list<ColorProbeNode>::iterator at, float sqrDistance, const ColorProbeData& entry) {
    if (spareNodes.empty()) {
        ColorProbeController::node.emplace(at, sqrDistance, entry);
        return;
    }
    spareNodes.front() = ColorProbeNode(sqrDistance, entry);
    ColorProbeController::node.splice(at, spareNodes, spareNodes.begin());
}

// Weight 1 at the probe, 0 at the edge of reach: 2.5 away with a reach of 10 gives 0.75. A reach
// of zero is answered apart to avoid dividing by it.
float Falloff(float distance, float maxDistance) {
    if (maxDistance <= 0) return distance <= 0 ? 1.0f : 0.0f;
    return std::clamp(1.0f - distance / maxDistance, 0.0f, 1.0f);
}

engine::Color Add(const engine::Color& a, const engine::Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
}  // namespace

void ColorProbeController::ResetStatics() {
    maxColorProbe = kDefaultMaxColorProbe;
    data.reset();
    node.clear();
    spareNodes.clear();
    isReady = false;
    isAlreadyLogged = false;
}

bool ColorProbeController::Init(std::shared_ptr<std::vector<ColorProbeData>> table) {
    // A null table is refused before anything changes, so an earlier table stays in use.
    if (!table) return false;
    data = std::move(table);
    spareNodes.splice(spareNodes.end(), node);
    isReady = true;
    return true;
}

void ColorProbeController::LogOnce(const std::string& message) {
    if (isAlreadyLogged) return;
    isAlreadyLogged = true;
    engine::Log::Message(message);
}

void ColorProbeController::AddIfLess(float sqrDistance, const ColorProbeData& entry) {
    if (node.empty()) {
        PlaceNode(node.end(), sqrDistance, entry);
        return;
    }
    // The test is strict, so a probe at an equal distance goes after the one found earlier, and is
    // the one left out when the list is full.
    auto farther =
        std::find_if(node.begin(), node.end(), [&](const ColorProbeNode& n) { return n.sqrDistance > sqrDistance; });
    if (farther == node.end()) {
        if (static_cast<int>(node.size()) < maxColorProbe) PlaceNode(node.end(), sqrDistance, entry);
        return;
    }
    PlaceNode(farther, sqrDistance, entry);
    // The farthest node goes back to the spares. With a limit of 2 and squared distances 9, 4, 1
    // the list runs 9; then 4, 9; then 1, 4, 9, from which 9 is dropped.
    if (static_cast<int>(node.size()) > maxColorProbe) spareNodes.splice(spareNodes.end(), node, std::prev(node.end()));
}

void ColorProbeController::FindNearest(const engine::Vector3& position, float maxDistance) {
    spareNodes.splice(spareNodes.end(), node);
    if (data) {
        for (const ColorProbeData& entry : *data) {
            const float s = engine::SqrMagnitude(entry.position - position);
            // Comparing squares spares a root for each probe; the roots are taken below for the
            // kept nodes only.
            if (s > maxDistance * maxDistance) continue;
            AddIfLess(s, entry);
        }
    }
    for (ColorProbeNode& n : node) n.distance = std::sqrt(n.sqrDistance);
}

engine::Color ColorProbeController::GetColor(const engine::Vector3& position, float maxDistance,
                                             const engine::Color& baseColor, const engine::Color& invalidColor) {
    if (!isReady) {
        LogOnce("ERROR: ColorProbeColntroller not initialized.");
        return invalidColor;
    }
    FindNearest(position, maxDistance);
    if (node.empty()) return invalidColor;
    engine::Color c;
    if (node.size() == 1) {
        c = engine::LerpUnclamped(baseColor, node.front().color, Falloff(node.front().distance, maxDistance));
    } else {
        // The sum starts from nothing and each probe adds a mix of the sum so far and its own
        // colour. With two weights of 0.5 the result is 0.75 of the nearer colour plus 0.5 of the
        // farther.
        c = engine::Color(0, 0, 0, 0);
        for (const ColorProbeNode& n : node)
            c = Add(c, engine::LerpUnclamped(c, n.color, Falloff(n.distance, maxDistance)));
    }
    float h = 0, s = 0, v = 0;
    engine::RGBToHSV(c, h, s, v);
    // Only the blend's hue and saturation are kept, with the value fixed at 0.5. HSV carries no
    // alpha, so it is copied over afterwards.
    engine::Color tint = engine::HSVToRGB(h, s, 0.5f);
    tint.a = c.a;
    return tint;
}

}  // namespace korvane
