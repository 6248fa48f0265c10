/*
 * Hands out a camera's frustum planes and tests boxes against them by signed distance to each
 * plane.
 */
#include "engine/render/geometry_utility.h"

#include <cmath>

#include "engine/render/camera.h"

namespace engine {

float Plane::GetDistanceToPoint(const Vector3& p) const { return glm::dot(normal, p) + distance; }

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera* camera) {
    std::array<Plane, 6> planes{};
    // Without a camera the result is six default planes: normal (0, 1, 0), distance 0.
    if (!camera) return planes;
    return camera->frustumPlanes();
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The box corner farthest along the normal decides.
        const float reach = std::abs(p.normal.x) * bounds.extents.x + std::abs(p.normal.y) * bounds.extents.y +
                            std::abs(p.normal.z) * bounds.extents.z;
        // With normal (0, 1, 0), distance 0 and a centre at y = -1, a half-height of 2 gives 1 and
        // passes, while 0.5 gives -0.5 and rejects the box.
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
