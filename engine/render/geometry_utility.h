#pragma once
// View frustums as six planes and the box test against them.
#include <array>

#include "engine/math/types.h"

namespace engine {

class Camera;

// The points p with dot(normal, p) + distance >= 0 are on the normal's side.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    float GetDistanceToPoint(const Vector3& p) const;
};

class GeometryUtility {
public:
    // Left, right, down, up, near, far; every normal points into the frustum.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera* camera);
    // True when the box lies inside every plane or crosses one: a box that
    // only touches a plane counts as inside. Near and far planes count like
    // the others, so a box beyond the far plane is outside.
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace engine
