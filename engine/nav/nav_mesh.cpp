#include "engine/nav/nav_mesh.h"

#include <limits>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/base/log.h"
#include "engine/nav/navigation_system.h"

namespace engine {

void NavMeshPath::ClearCorners() {
    corners.clear();
    polys_.clear();
    status = NavMeshPathStatus::PathInvalid;
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    path.ClearCorners();
    path.target_ = targetPosition;
    NavigationSystem& nav = NavigationSystem::Get();
    if (!nav.hasMesh()) {
        Log::WarningOnce("NavMesh.CalculatePath: there is no navigation mesh in this scene");
        return false;
    }
    dtQueryFilter filter;
    NavigationSystem::MakeFilter(areaMask, filter);
    uint32_t startRef = 0;
    Vector3 start, end;
    NavMeshPathStatus status;
    std::vector<uint32_t> polys;
    if (!nav.FindNearest(sourcePosition, nav.searchExtents(), filter, startRef, start)) return false;
    if (!nav.PlanCorridor(startRef, start, targetPosition, filter, polys, end, status)) return false;

    constexpr int kMax = NavigationSystem::kMaxCorners;
    float pts[kMax * 3];
    unsigned char flags[kMax];
    dtPolyRef refs[kMax];
    int count = 0;
    const float sp[3] = {start.x, start.y, start.z}, ep[3] = {end.x, end.y, end.z};
    if (dtStatusFailed(nav.query()->findStraightPath(sp, ep, polys.data(), static_cast<int>(polys.size()), pts, flags,
                                                     refs, &count, kMax)) ||
        count == 0)
        return false;
    path.corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) path.corners.emplace_back(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]);
    path.status = status;
    path.polys_ = std::move(polys);
    path.generation_ = nav.generation();
    return true;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    hit.position = sourcePosition;
    hit.distance = std::numeric_limits<float>::infinity();
    NavigationSystem& nav = NavigationSystem::Get();
    if (!nav.hasMesh()) {
        Log::WarningOnce("NavMesh.SamplePosition: there is no navigation mesh in this scene");
        return false;
    }
    if (!(maxDistance >= 0.0f)) return false;
    dtQueryFilter filter;
    NavigationSystem::MakeFilter(areaMask, filter);
    uint32_t ref = 0;
    Vector3 nearest;
    const float reach = std::max(maxDistance, 1e-3f);
    if (!nav.FindNearest(sourcePosition, Vector3(reach), filter, ref, nearest)) return false;
    const float d = glm::distance(sourcePosition, nearest);
    if (d > maxDistance) return false;
    unsigned char area = 0;
    nav.query()->getAttachedNavMesh()->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.distance = d;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

}  // namespace engine
