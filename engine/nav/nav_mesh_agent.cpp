#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/nav/navigation_system.h"
#include "engine/scene/field_codec.h"

namespace engine {
namespace {

static_assert(std::is_same_v<dtPolyRef, uint32_t>);

constexpr int kStepCorners = 8;        // corners looked at per step: more than one step passes
constexpr float kMovedByCode = 1e-4f;  // m: the object was moved by someone else
constexpr float kArrived = 1e-3f;      // m short of the stopping point counts as there

Vector3 V(const float* p) { return Vector3(p[0], p[1], p[2]); }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Designer settings; the rest of the agent's state is set by code at run time.
KV_REGISTER(NavMeshAgent) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("areaMask", &NavMeshAgent::areaMask);
}

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) {
    corridor_->init(NavigationSystem::kMaxPathPolys);
}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    NavigationSystem::Get().AddAgent(this);
    Place(transform()->position());
}

void NavMeshAgent::OnDisable() {
    NavigationSystem::Get().RemoveAgent(this);
    onMesh_ = false;
    hasPath_ = false;
    velocity_ = Vector3(0.0f);
}

void NavMeshAgent::Filter(dtQueryFilter& filter) const { NavigationSystem::MakeFilter(areaMask, filter); }

Vector3 NavMeshAgent::position() const { return onMesh_ ? V(corridor_->getPos()) : transform()->position(); }

bool NavMeshAgent::Place(const Vector3& at) {
    NavigationSystem& nav = NavigationSystem::Get();
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    velocity_ = Vector3(0.0f);
    dtQueryFilter filter;
    Filter(filter);
    uint32_t ref = 0;
    Vector3 nearest;
    if (!nav.FindNearest(at, nav.searchExtents(), filter, ref, nearest)) {
        onMesh_ = false;
        written_ = transform()->position();
        Log::WarningOnce(fmt::format("NavMeshAgent on \"{}\" is not close enough to the navigation mesh", name()));
        return false;
    }
    const float p[3] = {nearest.x, nearest.y, nearest.z};
    corridor_->reset(ref, p);
    onMesh_ = true;
    PutTransform();
    return true;
}

void NavMeshAgent::PutTransform() {
    transform()->SetPosition(V(corridor_->getPos()));
    written_ = transform()->position();
}

void NavMeshAgent::SyncWithTransform() {
    const Vector3 now = transform()->position();
    const Vector3 d = glm::abs(now - written_);
    if (d.x <= kMovedByCode && d.y <= kMovedByCode && d.z <= kMovedByCode) return;
    const bool hadPath = hasPath_;
    if (Place(now) && hadPath) PlanTo(target_);
}

bool NavMeshAgent::PlanTo(const Vector3& target) {
    if (!onMesh_) return false;
    NavigationSystem& nav = NavigationSystem::Get();
    dtQueryFilter filter;
    Filter(filter);
    std::vector<uint32_t> polys;
    Vector3 end;
    NavMeshPathStatus status;
    if (!nav.PlanCorridor(corridor_->getFirstPoly(), position(), target, filter, polys, end, status)) return false;
    const float e[3] = {end.x, end.y, end.z};
    corridor_->setCorridor(e, polys.data(), static_cast<int>(polys.size()));
    hasPath_ = true;
    status_ = status;
    target_ = target;
    return true;
}

bool NavMeshAgent::Usable(const char* operation) const {
    if (!isActiveAndEnabled()) {
        Log::WarningOnce(fmt::format("NavMeshAgent.{} on \"{}\": the agent is not active and enabled", operation, name()));
        return false;
    }
    if (!onMesh_) {
        Log::WarningOnce(fmt::format("NavMeshAgent.{} on \"{}\": the agent is not on the navigation mesh", operation, name()));
        return false;
    }
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    KV_FAIL_IF(!Finite(target), false, "the destination of \"{}\" is not a finite point", name());
    if (!Usable("SetDestination")) return false;
    SyncWithTransform();
    return PlanTo(target);
}

Vector3 NavMeshAgent::destination() const { return hasPath_ ? V(corridor_->getTarget()) : position(); }

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!Usable("SetPath")) return false;
    SyncWithTransform();
    if (!onMesh_) return false;
    if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) {
        ResetPath();
        return false;
    }
    bool taken = false;
    // The path is followed as it is when it was made on this mesh and passes
    // where the agent stands; otherwise it is planned again to its target.
    if (path.generation_ == NavigationSystem::Get().generation()) {
        auto here = std::find(path.polys_.begin(), path.polys_.end(), corridor_->getFirstPoly());
        if (here != path.polys_.end()) {
            const Vector3& end = path.corners.back();
            const float e[3] = {end.x, end.y, end.z};
            corridor_->setCorridor(e, &*here, static_cast<int>(path.polys_.end() - here));
            hasPath_ = true;
            status_ = path.status;
            target_ = path.target_;
            taken = true;
        }
    }
    if (!taken && !PlanTo(path.target_)) {
        ResetPath();
        return false;
    }
    isStopped = false;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    velocity_ = Vector3(0.0f);
    if (!onMesh_) return;
    const Vector3 at = V(corridor_->getPos());
    const float p[3] = {at.x, at.y, at.z};
    corridor_->reset(corridor_->getFirstPoly(), p);
}

void NavMeshAgent::Move(const Vector3& offset) {
    KV_FAIL_IF(!Finite(offset) || !std::isfinite(glm::length(offset)), ,
               "the offset of \"{}\" is not a finite distance", name());
    if (!Usable("Move")) return;
    SyncWithTransform();
    if (!onMesh_) return;
    dtQueryFilter filter;
    Filter(filter);
    Slide(offset, filter);
    if (!hasPath_) {
        // A standing agent keeps only the polygon it stands on.
        const Vector3 at = V(corridor_->getPos());
        const float q[3] = {at.x, at.y, at.z};
        corridor_->reset(corridor_->getFirstPoly(), q);
    }
    PutTransform();
}

void NavMeshAgent::Slide(const Vector3& offset, const dtQueryFilter& filter) {
    // Detour finds the end of a move among the polygons around its start,
    // which for a long move may lie behind a wall: go in steps shorter than the
    // agent is wide, each sliding along the edges it meets.
    NavigationSystem& nav = NavigationSystem::Get();
    const float flat = glm::length(Vector3(offset.x, 0.0f, offset.z));
    const float stepLength = std::max(0.05f, nav.settings().agentRadius * 0.5f);
    const float count = std::ceil(flat / stepLength);
    const int steps = count < 1000.0f ? std::max(1, static_cast<int>(count)) : 1000;
    for (int i = 0; i < steps; ++i) {
        const Vector3 to = position() + offset / static_cast<float>(steps);
        const float p[3] = {to.x, to.y, to.z};
        corridor_->movePosition(p, nav.query(), &filter);
    }
}

bool NavMeshAgent::Warp(const Vector3& at) {
    KV_FAIL_IF(!Finite(at), false, "\"{}\" can't be warped to a point that is not finite", name());
    if (!isActiveAndEnabled()) {
        Log::WarningOnce(fmt::format("NavMeshAgent.Warp on \"{}\": the agent is not active and enabled", name()));
        return false;
    }
    return Place(at);
}

Vector3 NavMeshAgent::velocity() const { return isStopped || !onMesh_ ? Vector3(0.0f) : velocity_; }

void NavMeshAgent::SetVelocity(const Vector3& v) {
    KV_FAIL_IF(!Finite(v), , "the velocity of \"{}\" is not finite", name());
    velocity_ = v;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || !onMesh_) return 0.0f;
    constexpr int kMax = NavigationSystem::kMaxCorners;
    float pts[kMax * 3];
    unsigned char flags[kMax];
    dtPolyRef refs[kMax];
    dtQueryFilter filter;
    Filter(filter);
    const int n = corridor_->findCorners(pts, flags, refs, kMax, NavigationSystem::Get().query(), &filter);
    if (n > 0 && !(flags[n - 1] & DT_STRAIGHTPATH_END)) return Mathf::kInfinity;
    float d = 0.0f;
    Vector3 prev = position();
    for (int i = 0; i < n; ++i) {
        d += glm::distance(prev, V(pts + 3 * i));
        prev = V(pts + 3 * i);
    }
    return d;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const { return hasPath_ ? status_ : NavMeshPathStatus::PathInvalid; }

void NavMeshAgent::MeshChanged() {
    if (!isActiveAndEnabled()) return;
    const bool hadPath = hasPath_;
    // A cut anywhere re-plans every agent: one that walks on keeps its speed.
    const Vector3 velocity = velocity_;
    if (Place(transform()->position()) && hadPath && PlanTo(target_)) velocity_ = velocity;
}

void NavMeshAgent::Advance(float dt) {
    SyncWithTransform();
    if (!onMesh_ || dt <= 0.0f) return;
    if (!hasPath_ || isStopped) {
        velocity_ = Vector3(0.0f);
        return;
    }
    NavigationSystem& nav = NavigationSystem::Get();
    dtNavMeshQuery* query = nav.query();
    dtQueryFilter filter;
    Filter(filter);
    float pts[kStepCorners * 3];
    unsigned char flags[kStepCorners];
    dtPolyRef refs[kStepCorners];
    const int n = corridor_->findCorners(pts, flags, refs, kStepCorners, query, &filter);
    const Vector3 start = position();

    // Distance to the end when the end is among the corners looked at.
    float toEnd = Mathf::kInfinity;
    if (n == 0 || (flags[n - 1] & DT_STRAIGHTPATH_END)) {
        toEnd = 0.0f;
        Vector3 prev = start;
        for (int i = 0; i < n; ++i) {
            toEnd += glm::distance(prev, V(pts + 3 * i));
            prev = V(pts + 3 * i);
        }
    }
    const float left = toEnd - std::max(0.0f, stoppingDistance);
    if (left <= kArrived) {
        velocity_ = Vector3(0.0f);
        return;
    }

    Vector3 heading = V(pts) - start;
    const float headingLength = glm::length(heading);
    heading = headingLength > 1e-6f ? heading / headingLength : Vector3(0.0f);
    // Speeds up from the part of the current velocity along the path, and
    // brakes so as to come to rest at the stopping point.
    const float along = std::max(0.0f, glm::dot(velocity_, heading));
    float wanted = speed;
    if (std::isfinite(left)) wanted = std::min(wanted, std::sqrt(2.0f * std::max(0.0f, acceleration) * left));
    const float stepSpeed = Mathf::MoveTowards(along, wanted, std::max(0.0f, acceleration) * dt);
    float budget = std::min(stepSpeed * dt, left);

    Vector3 at = start;
    for (int i = 0; i < n && budget > 1e-6f; ++i) {
        const Vector3 corner = V(pts + 3 * i);
        const float segment = glm::distance(at, corner);
        const Vector3 goal = segment > budget ? at + (corner - at) * (budget / segment) : corner;
        Slide(goal - at, filter);
        if (segment > budget) break;
        budget -= segment;
        at = position();
    }
    velocity_ = (position() - start) / dt;

    const Vector3 flat(heading.x, 0.0f, heading.z);
    if (glm::length(flat) > Mathf::kEpsilon)
        transform()->SetRotation(RotateTowards(transform()->rotation(), LookRotation(flat), angularSpeed * dt));
    PutTransform();
}

}  // namespace engine
