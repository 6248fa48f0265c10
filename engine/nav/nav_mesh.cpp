/*
 * Turns positions into results on the mesh held by NavigationSystem: a corridor of polygons pulled
 * tight into corners, or the nearest point of the permitted areas. Both queries first reset the
 * caller's result, so a failure leaves nothing of an earlier call behind, and return false when
 * there is no mesh. A path starts from the snapped source point and its polygon; the polygons it
 * crosses are stored with the mesh generation, so that an agent can follow the same corridor
 * later.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/base/log.h"
#include "engine/nav/navigation_system.h"

namespace engine {

// target_ and generation_ stay as they were; SetPath refuses a path without corners before it
// reads either.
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
    // Handed over only after findStraightPath has read the polygons. SetPath compares the
    // generation to tell whether these references still fit the mesh.
    path.polys_ = std::move(polys);
    path.generation_ = nav.generation();
    return true;
}

namespace {

// The polygon whose nearest point lies nearest a position, in straight-line distance.
struct NearestPoly final : dtPolyQuery {
    const dtNavMeshQuery* query = nullptr;
    float pos[3] = {0, 0, 0};
    dtPolyRef ref = 0;
    float point[3] = {0, 0, 0};
    float distanceSq = std::numeric_limits<float>::infinity();

    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float c[3];
            if (dtStatusFailed(query->closestPointOnPoly(refs[i], pos, c, nullptr))) continue;
            const float d = dtVdistSqr(pos, c);
            // The fields carry the best result from one batch of polygons to the next; on a tie
            // the first one found stays.
            if (d >= distanceSq) continue;
            distanceSq = d;
            ref = refs[i];
            dtVcopy(point, c);
        }
    }
};

}  // namespace

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    hit.position = sourcePosition;
    hit.distance = std::numeric_limits<float>::infinity();
    NavigationSystem& nav = NavigationSystem::Get();
    if (!nav.hasMesh()) {
        Log::WarningOnce("NavMesh.SamplePosition: there is no navigation mesh in this scene");
        return false;
    }
    const Vector3& p = sourcePosition;
    // Written as a negation so that a NaN distance is refused along with a negative one.
    if (!(maxDistance >= 0.0f) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    // Detour visits every tile cell a search box covers, mesh or not: keep the
    // box within the mesh, so that a huge or endless distance costs no more
    // than the mesh itself.
    Vector3 meshMin, meshMax;
    nav.MeshBounds(meshMin, meshMax);
    // A distance of 0 still searches 1 mm each way; the check of d against maxDistance further
    // down keeps to the real limit.
    const float reach = std::max(maxDistance, 1e-3f);
    const Vector3 lo = glm::max(p - Vector3(reach), meshMin), hi = glm::min(p + Vector3(reach), meshMax);
    // The box misses the mesh: with the mesh ending at x = 10, a position at 12 and a reach of 1
    // give lo 11 and hi 10.
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
    const Vector3 center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    dtQueryFilter filter;
    NavigationSystem::MakeFilter(areaMask, filter);
    NearestPoly nearest;
    nearest.query = nav.query();
    dtVcopy(nearest.pos, &p.x);
    nav.query()->queryPolygons(&center.x, &half.x, &filter, &nearest);
    if (!nearest.ref) return false;
    const Vector3 at(nearest.point[0], nearest.point[1], nearest.point[2]);
    const float d = glm::distance(p, at);
    // The box reaches farther at its corners than along its axes: 1 m on all three is about 1.73 m
    // away.
    if (d > maxDistance) return false;
    unsigned char area = 0;
    nav.query()->getAttachedNavMesh()->getPolyArea(nearest.ref, &area);
    hit.position = at;
    hit.distance = d;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

}  // namespace engine
