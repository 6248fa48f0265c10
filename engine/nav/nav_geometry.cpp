#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

namespace {

bool Finite(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) {
        ++leftOut;
        return;
    }
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3* v : {&a, &b, &c}) {
        verts.push_back(v->x);
        verts.push_back(v->y);
        verts.push_back(v->z);
    }
    tris.insert(tris.end(), {base, base + 1, base + 2});
    areas.push_back(area);
}

namespace {

// Corner i of a box: bit 0 picks +x, bit 1 +y, bit 2 +z.
std::array<Vector3, 8> BoxCorners(const Matrix4x4& toWorld, const Vector3& center, const Vector3& size) {
    std::array<Vector3, 8> c;
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vector3 local(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        c[i] = Vector3(toWorld * glm::vec4(center + local, 1.0f));
    }
    return c;
}

}  // namespace

void NavGeometry::AddBox(const Matrix4x4& toWorld, const Vector3& center, const Vector3& size, int area) {
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    const auto c = BoxCorners(toWorld, center, size);
    if (!std::all_of(c.begin(), c.end(), Finite)) {
        ++leftOut;
        return;
    }
    Solid solid;
    solid.firstTriangle = triangleCount();
    solid.area = area;
    solid.bmin = solid.bmax = c[0];
    for (const Vector3& p : c) {
        solid.bmin = glm::min(solid.bmin, p);
        solid.bmax = glm::max(solid.bmax, p);
    }
    // Aligned when each edge runs along one world axis.
    auto alongAxis = [](const Vector3& e) {
        const Vector3 a = glm::abs(e);
        const float longest = std::max(a.x, std::max(a.y, a.z));
        const float rest = a.x + a.y + a.z - longest;
        return rest <= 1e-5f * std::max(longest, 1.0f);
    };
    solid.aligned = alongAxis(c[1] - c[0]) && alongAxis(c[2] - c[0]) && alongAxis(c[4] - c[0]);
    solids.push_back(solid);
    Vector3 mid(0.0f);
    for (const Vector3& p : c) mid += p * 0.125f;
    for (const auto& f : kFaces) {
        const Vector3 faceMid = (c[f[0]] + c[f[1]] + c[f[2]] + c[f[3]]) * 0.25f;
        // Recast takes cross(b - a, c - a) as the face normal: make it point out,
        // whatever a mirroring scale did to the corner order.
        const Vector3 n = glm::cross(c[f[1]] - c[f[0]], c[f[2]] - c[f[0]]);
        const bool outward = glm::dot(n, faceMid - mid) >= 0.0f;
        const int a = f[0], b = outward ? f[1] : f[3], d = outward ? f[3] : f[1];
        AddTriangle(c[a], c[b], c[f[2]], area);
        AddTriangle(c[a], c[f[2]], c[d], area);
    }
}

void NavGeometry::AddCapsule(const Vector3& p1, const Vector3& p2, float radius, int area) {
    constexpr int kSides = 16, kRings = 4;  // round the axis; from the equator to a pole
    if (!Finite(p1) || !Finite(p2) || !std::isfinite(radius)) {
        ++leftOut;
        return;
    }
    Vector3 axis = p2 - p1;
    const float length = glm::length(axis);
    axis = length > 1e-6f ? axis / length : Vector3(0, 1, 0);
    const Vector3 side = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vector3(0, 1, 0)))
                                                 : glm::normalize(glm::cross(axis, Vector3(1, 0, 0)));
    const Vector3 other = glm::cross(axis, side);
    // Rings from the pole below p1 to the pole above p2; the two equators make the side.
    std::vector<std::array<Vector3, kSides>> rings;
    for (int i = -kRings; i <= kRings; ++i) {
        for (const Vector3* end : {&p1, &p2}) {
            if ((end == &p1) != (i < 0) && i != 0) continue;
            const float lat = static_cast<float>(i) / kRings * 1.5707963f;
            std::array<Vector3, kSides> ring;
            for (int k = 0; k < kSides; ++k) {
                const float lon = static_cast<float>(k) / kSides * 6.2831853f;
                const Vector3 round = side * std::cos(lon) + other * std::sin(lon);
                ring[k] = *end + (round * std::cos(lat) + axis * std::sin(lat)) * radius;
            }
            rings.push_back(ring);
        }
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int k = 0; k < kSides; ++k) {
            const int n = (k + 1) % kSides;
            AddTriangle(rings[r][k], rings[r][n], rings[r + 1][n], area);
            AddTriangle(rings[r][k], rings[r + 1][n], rings[r + 1][k], area);
        }
}

NavCarve NavCarve::Box(const Matrix4x4& toWorld, const Vector3& center, const Vector3& size) {
    const auto c = BoxCorners(toWorld, center, size);
    NavCarve carve;
    carve.bmin = carve.bmax = c[0];
    for (const Vector3& p : c) {
        carve.bmin = glm::min(carve.bmin, p);
        carve.bmax = glm::max(carve.bmax, p);
    }
    carve.hmin = carve.bmin.y;
    carve.hmax = carve.bmax.y;
    // Convex hull of the corners seen from above (monotone chain), so that a
    // tilted box carves its whole shadow.
    std::vector<Vector3> pts(c.begin(), c.end());
    std::sort(pts.begin(), pts.end(),
              [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto turn = [](const Vector3& o, const Vector3& a, const Vector3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vector3> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    for (Vector3& p : hull) p.y = carve.hmin;
    carve.outline = std::move(hull);
    return carve;
}

NavCarve NavCarve::Cylinder(const Vector3& base, float radius, float height) {
    NavCarve carve;
    carve.base = base;
    carve.radius = radius;
    carve.height = height;
    carve.hmin = base.y;
    carve.hmax = base.y + height;
    carve.bmin = base - Vector3(radius, 0.0f, radius);
    carve.bmax = base + Vector3(radius, height, radius);
    return carve;
}

bool NavCarve::Differs(const NavCarve& o, float tolerance) const {
    auto far = [tolerance](const Vector3& a, const Vector3& b) {
        const Vector3 d = glm::abs(a - b);
        return d.x > tolerance || d.y > tolerance || d.z > tolerance;
    };
    if (far(bmin, o.bmin) || far(bmax, o.bmax) || outline.size() != o.outline.size()) return true;
    for (std::size_t i = 0; i < outline.size(); ++i)
        if (far(outline[i], o.outline[i])) return true;
    return false;
}

namespace {

using Json = nlohmann::json;

bool ReadVector(const Json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    out = Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
}

void ReadPositive(const Json& section, const char* key, float& value, const std::string& where) {
    auto it = section.find(key);
    if (it == section.end()) return;
    if (!it->is_number() || it->get<float>() <= 0.0f) {
        Log::Warning(fmt::format("{}: navigation \"{}\" must be a positive number", where, key));
        return;
    }
    value = it->get<float>();
}

void ReadBox(const Json& box, std::size_t index, const std::string& where, NavGeometry& geometry) {
    auto bad = [&](const char* what) {
        Log::Warning(fmt::format("{}: navigation box {} {}; it is skipped", where, index, what));
    };
    if (!box.is_object()) return bad("is not an object");
    Vector3 center(0.0f), size(1.0f), euler(0.0f);
    if (box.contains("center") && !ReadVector(box["center"], center)) return bad("has a bad center");
    if (box.contains("size") && !ReadVector(box["size"], size)) return bad("has a bad size");
    if (box.contains("rotation") && !ReadVector(box["rotation"], euler)) return bad("has a bad rotation");
    int area = kWalkableArea;
    if (auto it = box.find("area"); it != box.end()) {
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() >= kNavAreaCount)
            return bad("has an area outside 0..15");
        area = it->get<int>();
    }
    const Matrix4x4 toWorld = glm::translate(Matrix4x4(1.0f), center) * glm::mat4_cast(Euler(euler));
    geometry.AddBox(toWorld, Vector3(0.0f), size, area);
}

}  // namespace

void ReadNavigationSection(const Json* section, const std::string& where, NavBuildSettings& settings,
                           NavGeometry& geometry) {
    if (!section) return;
    if (!section->is_object()) {
        Log::Warning(where + ": the navigation section is not an object; defaults are used");
        return;
    }
    static const char* const kKnown[] = {"agentRadius", "agentHeight",    "agentClimb", "agentSlope",
                                         "cellSize",    "cellHeight",     "tileSize",   "minRegionArea",
                                         "boxes",       "staticColliders"};
    for (const auto& [key, value] : section->items())
        if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown))
            Log::Warning(fmt::format("{}: unknown navigation entry \"{}\"", where, key));

    ReadPositive(*section, "agentRadius", settings.agentRadius, where);
    ReadPositive(*section, "agentHeight", settings.agentHeight, where);
    ReadPositive(*section, "cellSize", settings.cellSize, where);
    ReadPositive(*section, "cellHeight", settings.cellHeight, where);
    ReadPositive(*section, "minRegionArea", settings.minRegionArea, where);
    if (auto it = section->find("agentClimb"); it != section->end()) {
        if (it->is_number() && it->get<float>() >= 0.0f) settings.agentClimb = it->get<float>();
        else Log::Warning(where + ": navigation \"agentClimb\" must be a number of 0 or more");
    }
    if (auto it = section->find("agentSlope"); it != section->end()) {
        if (it->is_number() && it->get<float>() >= 0.0f && it->get<float>() <= 90.0f)
            settings.agentSlope = it->get<float>();
        else Log::Warning(where + ": navigation \"agentSlope\" must be 0 to 90 degrees");
    }
    if (auto it = section->find("tileSize"); it != section->end()) {
        if (it->is_number_integer() && it->get<int>() >= 16 && it->get<int>() <= 1024)
            settings.tileSize = it->get<int>();
        else Log::Warning(where + ": navigation \"tileSize\" must be a whole number of 16 to 1024 cells");
    }
    if (auto it = section->find("staticColliders"); it != section->end()) {
        if (it->is_boolean()) settings.staticColliders = it->get<bool>();
        else Log::Warning(where + ": navigation \"staticColliders\" must be true or false");
    }
    if (auto it = section->find("boxes"); it != section->end()) {
        if (!it->is_array()) Log::Warning(where + ": navigation \"boxes\" is not a list");
        else
            for (std::size_t i = 0; i < it->size(); ++i) ReadBox((*it)[i], i, where, geometry);
    }
}

}  // namespace engine
