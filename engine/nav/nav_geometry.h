#pragma once
// What the navigation mesh is built from: the build settings of the scene's
// "navigation" section, the static walkable triangles with their areas, and
// the outlines that obstacles carve out of the mesh.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/types.h"

namespace engine {

struct NavBuildSettings {
    float agentRadius = 0.5f;      // m; the mesh keeps this far from walls
    float agentHeight = 2.0f;      // m; lower headroom is not walkable
    float agentClimb = 0.4f;       // m; the highest step walked up or down
    float agentSlope = 45.0f;      // degrees; steeper surfaces are not walkable
    float cellSize = 0.0f;         // m; 0 = agentRadius / 3
    float cellHeight = 0.0f;       // m; 0 = cellSize / 2
    int tileSize = 64;             // cells along a tile's side
    float minRegionArea = 2.0f;    // m²; smaller islands are dropped
    bool staticColliders = false;  // static box colliders are walkable geometry too

    float cs() const { return cellSize > 0 ? cellSize : agentRadius / 3.0f; }
    float ch() const { return cellHeight > 0 ? cellHeight : cs() * 0.5f; }
};

// World-space triangles, each with its area (0..15), and the solid boxes made
// of some of them. Loose triangles are surfaces (winding does not matter to
// the caller); a box is filled, so that no mesh appears inside it.
class NavGeometry {
public:
    // A shape with a point that is not finite is left out (and counted).
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area);
    // A box of `size` around `center` in the frame `toWorld` (position, rotation, scale).
    void AddBox(const Matrix4x4& toWorld, const Vector3& center, const Vector3& size, int area);
    // The surface of the capsule p1..p2 grown by radius (a sphere when p1 == p2),
    // as loose triangles: its top is walkable where it is flat enough.
    void AddCapsule(const Vector3& p1, const Vector3& p2, float radius, int area);

    bool empty() const { return areas.empty(); }
    int triangleCount() const { return static_cast<int>(areas.size()); }

    struct Solid {
        int firstTriangle = 0;  // its 12 faces
        bool aligned = false;   // along the world axes: filled cell by cell
        Vector3 bmin{0.0f}, bmax{0.0f};
        int area = 0;
    };

    int leftOut = 0;           // shapes refused for points that are not finite
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;     // three vertex indices per triangle
    std::vector<int> areas;    // one per triangle
    std::vector<Solid> solids;
};

// The part of the mesh an obstacle removes: a convex outline in the xz plane
// between two heights, or an upright cylinder.
struct NavCarve {
    std::vector<Vector3> outline;  // empty for a cylinder
    Vector3 base{0.0f};            // cylinder: centre of its bottom
    float radius = 0.0f;
    float height = 0.0f;
    float hmin = 0.0f, hmax = 0.0f;
    Vector3 bmin{0.0f}, bmax{0.0f};  // world bounds

    static NavCarve Box(const Matrix4x4& toWorld, const Vector3& center, const Vector3& size);
    static NavCarve Cylinder(const Vector3& base, float radius, float height);
    // Whether two carves differ by more than `tolerance` metres anywhere.
    bool Differs(const NavCarve& other, float tolerance) const;
};

// Reads the scene's "navigation" section (null: none): its settings and its
// listed boxes. Bad entries are logged with `where` and keep their defaults.
void ReadNavigationSection(const nlohmann::json* section, const std::string& where, NavBuildSettings& settings,
                           NavGeometry& geometry);

}  // namespace engine
