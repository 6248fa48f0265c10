/*
 * Moves an object over the navigation mesh by keeping a Detour corridor, whose position is the
 * agent's real place while onMesh_ holds, and copying that place to the transform. Walking, Move
 * and new paths start with SyncWithTransform, which notices a transform changed from outside by
 * comparing it with written_. Planning fills the corridor, Ahead caches the corners it yields, and
 * Advance walks them through Slide. Changes to the corridor outside Advance mark route_ invalid. A
 * new seat drops the path, so code that wants to walk on saves hasPath_ and velocity_ first and
 * plans again to target_.
 */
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

// Polygon references are kept in uint32_t vectors and handed to Detour as dtPolyRef arrays, so a
// Detour built with 64-bit references must not compile here.
static_assert(std::is_same_v<dtPolyRef, uint32_t>);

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

// Defined here because unique_ptr needs the complete dtPathCorridor to delete it.
NavMeshAgent::~NavMeshAgent() = default;

// An agent that finds no mesh nearby stays registered, with onMesh_ false.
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

// Looks within the usual search extents first and, only with `anywhere`, over the whole mesh.
// NavMeshHit carries no polygon reference, so the sampled point goes through FindNearest again to
// get one.
bool NavMeshAgent::FindSeat(const Vector3& at, bool anywhere, uint32_t& ref, Vector3& nearest) const {
    NavigationSystem& nav = NavigationSystem::Get();
    dtQueryFilter filter;
    Filter(filter);
    if (nav.FindNearest(at, nav.searchExtents(), filter, ref, nearest)) return true;
    if (!anywhere) return false;
    NavMeshHit hit;
    return NavMesh::SamplePosition(at, hit, Mathf::kInfinity, areaMask) &&
           nav.FindNearest(hit.position, nav.searchExtents(), filter, ref, nearest);
}

// Keeps target_, which SyncWithTransform and MeshChanged still need to plan again after a new
// seat. The corridor's polygons stay too; ResetPath and Seat cut them down themselves.
void NavMeshAgent::DropPath() {
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    velocity_ = Vector3(0.0f);
    route_.valid = false;
}

// The corridor is reset before PutTransform, which reads the new position from it.
void NavMeshAgent::Seat(uint32_t ref, const Vector3& at) {
    DropPath();
    const float p[3] = {at.x, at.y, at.z};
    corridor_->reset(ref, p);
    onMesh_ = true;
    PutTransform();
}

bool NavMeshAgent::Place(const Vector3& at, bool anywhere) {
    uint32_t ref = 0;
    Vector3 nearest;
    if (FindSeat(at, anywhere, ref, nearest)) {
        Seat(ref, nearest);
        return true;
    }
    DropPath();
    onMesh_ = false;
    // Taken as seen, so that SyncWithTransform tries again only once the object has moved, not on
    // every call.
    written_ = transform()->position();
    Log::WarningOnce(fmt::format("NavMeshAgent on \"{}\" is not close enough to the navigation mesh", name()));
    return false;
}

void NavMeshAgent::PutTransform() {
    transform()->SetPosition(V(corridor_->getPos()));
    // Read back rather than copied from the corridor, so that a difference made by the round trip
    // through the transform does not pass for a move by other code.
    written_ = transform()->position();
}

// Returns false when the caller has to seat the agent anew. With a radius of 0.5 a push of 0.3 m
// slides along the mesh and keeps the path, while one of 0.8 m is refused before the corridor is
// touched. Height is left out of both checks, since the mesh decides it.
bool NavMeshAgent::Shift(const Vector3& to) {
    // Shorter than the agent's radius, the shift keeps the path: the agent slides there along the mesh.
    const Vector3 from = position();
    if (glm::length(Vector3(to.x - from.x, 0.0f, to.z - from.z)) > NavigationSystem::Get().settings().agentRadius)
        return false;
    dtQueryFilter filter;
    Filter(filter);
    const float p[3] = {to.x, to.y, to.z};
    corridor_->movePosition(p, NavigationSystem::Get().query(), &filter);
    route_.valid = false;
    const Vector3 got = position();
    // Stopped short by an edge: the object was put beyond it, where only a new seat helps.
    return glm::length(Vector3(to.x - got.x, 0.0f, to.z - got.z)) <= 1e-3f;
}

void NavMeshAgent::SyncWithTransform() {
    const Vector3 now = transform()->position();
    const Vector3 d = glm::abs(now - written_);
    if (d.x <= kMovedByCode && d.y <= kMovedByCode && d.z <= kMovedByCode) return;
    // Code or a moving parent put the object elsewhere: the agent goes along
    // at the speed it had, so that a nudge every frame does not hold it back.
    const Vector3 velocity = velocity_;
    if (onMesh_ && hasPath_ && Shift(now)) {
        PutTransform();
        return;
    }
    // Saved before Place, which clears hasPath_ whether or not it finds a seat.
    const bool hadPath = hasPath_;
    if (Place(now) && hadPath && PlanTo(target_)) velocity_ = velocity;
}

// Plans from the corridor's own polygon and position. The corridor and the path state change only
// after planning succeeded, so a failure leaves an earlier path in force. isStopped is not
// touched: a stopped agent takes the path but stands until it is cleared.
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
    route_.valid = false;
    return true;
}

bool NavMeshAgent::Usable(const char* operation) const {
    // Tested before onMesh_, which OnDisable clears: a disabled agent would otherwise be reported
    // as off the mesh.
    if (!isActiveAndEnabled()) {
        Log::WarningOnce(
            fmt::format("NavMeshAgent.{} on \"{}\": the agent is not active and enabled", operation, name()));
        return false;
    }
    if (!onMesh_) {
        Log::WarningOnce(
            fmt::format("NavMeshAgent.{} on \"{}\": the agent is not on the navigation mesh", operation, name()));
        return false;
    }
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    KV_FAIL_IF(!Finite(target), false, "the destination of \"{}\" is not a finite point", name());
    if (!Usable("SetDestination")) return false;
    SyncWithTransform();
    // The sync may have lost the mesh; PlanTo checks onMesh_ itself.
    return PlanTo(target);
}

// The end the corridor leads to, which for a partial path is not the target_ that was asked for.
Vector3 NavMeshAgent::destination() const { return hasPath_ ? V(corridor_->getTarget()) : position(); }

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!Usable("SetPath")) return false;
    SyncWithTransform();
    // Usable ran before the sync, which may have found no seat at the object's new place.
    if (!onMesh_) return false;
    if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) {
        ResetPath();
        return false;
    }
    bool taken = false;
    // The path is followed as it is when it was made on this mesh and passes
    // where the agent stands; otherwise it is planned again to its target.
    if (path.generation_ == NavigationSystem::Get().generation()) {
        // The corridor has to begin at the polygon the agent stands on, so those before it are
        // cut: standing on the third of five, the agent keeps the last three.
        auto here = std::find(path.polys_.begin(), path.polys_.end(), corridor_->getFirstPoly());
        if (here != path.polys_.end()) {
            const Vector3& end = path.corners.back();
            const float e[3] = {end.x, end.y, end.z};
            corridor_->setCorridor(e, &*here, static_cast<int>(path.polys_.end() - here));
            hasPath_ = true;
            status_ = path.status;
            target_ = path.target_;
            route_.valid = false;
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

// Also shrinks the corridor to the polygon underfoot, so that its target becomes the agent's own
// position.
void NavMeshAgent::ResetPath() {
    DropPath();
    if (!onMesh_) return;
    const Vector3 at = V(corridor_->getPos());
    const float p[3] = {at.x, at.y, at.z};
    corridor_->reset(corridor_->getFirstPoly(), p);
}

void NavMeshAgent::Move(const Vector3& offset) {
    // The length is tested as well because finite components can overflow when squared, as 1e30
    // does in a float.
    KV_FAIL_IF(!Finite(offset) || !std::isfinite(glm::length(offset)), ,
               "the offset of \"{}\" is not a finite distance", name());
    if (!Usable("Move")) return;
    SyncWithTransform();
    if (!onMesh_) return;
    dtQueryFilter filter;
    Filter(filter);
    Slide(offset, filter);
    // The cached corners and distances were worked out for the place before the move.
    route_.valid = false;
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
    // Only the horizontal length sets the number of steps: with a radius of 0.5 a step is at most
    // 0.25 m, so 0.6 m takes three of 0.2 m. A purely vertical offset still gets one step. The cap
    // is tested before the cast, since converting a float too large for int is undefined; beyond
    // 1000 steps each one grows longer instead.
    const float count = std::ceil(flat / stepLength);
    const int steps = count < 1000.0f ? std::max(1, static_cast<int>(count)) : 1000;
    for (int i = 0; i < steps; ++i) {
        // Measured from where the last step really ended, so distance lost against an edge is not
        // made up later.
        const Vector3 to = position() + offset / static_cast<float>(steps);
        const float p[3] = {to.x, to.y, to.z};
        corridor_->movePosition(p, nav.query(), &filter);
    }
}

// Does without Usable, because an agent off the mesh may be warped onto it. FindSeat changes
// nothing, so a failed warp leaves the agent and its path as they were, which Place would not.
bool NavMeshAgent::Warp(const Vector3& at) {
    KV_FAIL_IF(!Finite(at), false, "\"{}\" can't be warped to a point that is not finite", name());
    if (!isActiveAndEnabled()) {
        Log::WarningOnce(fmt::format("NavMeshAgent.Warp on \"{}\": the agent is not active and enabled", name()));
        return false;
    }
    uint32_t ref = 0;
    Vector3 nearest;
    if (!FindSeat(at, false, ref, nearest)) {
        Log::Warning(fmt::format("NavMeshAgent.Warp on \"{}\": ({}, {}, {}) is not close enough to the navigation mesh",
                                 name(), at.x, at.y, at.z));
        return false;
    }
    Seat(ref, nearest);
    return true;
}

Vector3 NavMeshAgent::velocity() const { return isStopped || !onMesh_ ? Vector3(0.0f) : velocity_; }

// Advance uses only the part of this along the path, as its starting speed, and then overwrites it
// with the speed achieved.
void NavMeshAgent::SetVelocity(const Vector3& v) {
    KV_FAIL_IF(!Finite(v), , "the velocity of \"{}\" is not finite", name());
    velocity_ = v;
}

const NavMeshAgent::Route& NavMeshAgent::Ahead() const {
    const bool used = route_.next >= route_.corners.size() && !route_.complete;
    if (route_.valid && route_.poly == corridor_->getFirstPoly() && !used) return route_;
    constexpr int kMax = NavigationSystem::kMaxCorners;
    float pts[kMax * 3];
    unsigned char flags[kMax];
    dtPolyRef refs[kMax];
    dtQueryFilter filter;
    Filter(filter);
    const int n = corridor_->findCorners(pts, flags, refs, kMax, NavigationSystem::Get().query(), &filter);
    route_.corners.clear();
    for (int i = 0; i < n; ++i) route_.corners.push_back(V(pts + 3 * i));
    route_.tail.assign(route_.corners.size(), 0.0f);
    // Sums the lengths from the back, so that tail[i] is the way from corner i to the last one:
    // gaps of 3 and 4 m give 7, 4, 0. With no corner or just one the loop does not run.
    for (std::size_t i = route_.corners.size(); i-- > 1;)
        route_.tail[i - 1] = route_.tail[i] + glm::distance(route_.corners[i - 1], route_.corners[i]);
    // The path's end may lie beyond the corners fetched, and then the length is unknown. No
    // corners at all means nothing is left to walk; testing n first also keeps flags[-1] from
    // being read.
    route_.complete = n == 0 || (flags[n - 1] & DT_STRAIGHTPATH_END);
    route_.next = 0;
    route_.poly = corridor_->getFirstPoly();
    route_.valid = true;
    return route_;
}

float NavMeshAgent::RemainingFrom(const Vector3& from) const {
    const Route& r = Ahead();
    // Infinity stands for an unknown length; Advance then walks without braking.
    if (!r.complete) return Mathf::kInfinity;
    if (r.next >= r.corners.size()) return 0.0f;
    return glm::distance(from, r.corners[r.next]) + r.tail[r.next];
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || !onMesh_) return 0.0f;
    return RemainingFrom(position());
}

NavMeshPathStatus NavMeshAgent::pathStatus() const { return hasPath_ ? status_ : NavMeshPathStatus::PathInvalid; }

// Polygon references may not outlive the old mesh, so the agent is seated again from its transform
// and planned anew to target_.
void NavMeshAgent::MeshChanged() {
    if (!isActiveAndEnabled()) return;
    const bool hadPath = hasPath_;
    // A cut anywhere re-plans every agent: one that walks on keeps its speed.
    const Vector3 velocity = velocity_;
    // One standing where a cut was made goes to the nearest mesh left, however far.
    if (Place(transform()->position(), true) && hadPath && PlanTo(target_)) velocity_ = velocity;
}

void NavMeshAgent::Advance(float dt) {
    SyncWithTransform();
    if (!onMesh_ || dt <= 0.0f) return;
    if (!hasPath_ || isStopped) {
        velocity_ = Vector3(0.0f);
        return;
    }
    dtQueryFilter filter;
    Filter(filter);
    const Vector3 start = position();
    // Measured along the path, not in a straight line; a negative stopping distance counts as 0.
    const float left = RemainingFrom(start) - std::max(0.0f, stoppingDistance);
    if (left <= kArrived) {
        velocity_ = Vector3(0.0f);
        return;
    }
    const Route& route = Ahead();

    Vector3 heading = route.next < route.corners.size() ? route.corners[route.next] - start : Vector3(0.0f);
    const float headingLength = glm::length(heading);
    heading = headingLength > 1e-6f ? heading / headingLength : Vector3(0.0f);
    // Speeds up from the part of the current velocity along the path, and
    // brakes so as to come to rest at the stopping point.
    const float along = std::max(0.0f, glm::dot(velocity_, heading));
    float wanted = speed;
    // From v² = 2·a·d, the highest speed that can still be braked to zero in the distance left:
    // with an acceleration of 8 and 1 m to go, 4 m/s.
    if (std::isfinite(left)) wanted = std::min(wanted, std::sqrt(2.0f * std::max(0.0f, acceleration) * left));
    const float stepSpeed = Mathf::MoveTowards(along, wanted, std::max(0.0f, acceleration) * dt);
    // Capped at the distance left, so that a long time step does not carry the agent past its
    // stopping point.
    float budget = std::min(stepSpeed * dt, left);

    Vector3 at = start;
    // Spends the budget over as many corners as it reaches: with 0.5 m to go and a corner 0.2 m
    // ahead, 0.3 m is left for the next segment. A corner not reached stays the next one, as the
    // break comes before the increment.
    while (route_.next < route_.corners.size() && budget > 1e-6f) {
        const Vector3 corner = route_.corners[route_.next];
        const float segment = glm::distance(at, corner);
        const Vector3 goal = segment > budget ? at + (corner - at) * (budget / segment) : corner;
        Slide(goal - at, filter);
        if (segment > budget) break;
        budget -= segment;
        at = position();
        ++route_.next;
    }
    // Taken from the distance really covered, so an agent held up by an edge loses speed and has
    // to accelerate again.
    velocity_ = (position() - start) / dt;

    const Vector3 flat(heading.x, 0.0f, heading.z);
    // A heading straight up or down gives no direction to face, so the rotation stays.
    if (glm::length(flat) > Mathf::kEpsilon)
        transform()->SetRotation(RotateTowards(transform()->rotation(), LookRotation(flat), angularSpeed * dt));
    PutTransform();
}

}  // namespace engine
