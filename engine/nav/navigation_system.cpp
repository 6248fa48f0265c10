/*
 * Turns a scene's static shapes into a Detour mesh, keeps that mesh cut by obstacles and answers
 * nearest-point and path queries on it. A build gathers boxes, colliders and provider geometry
 * together with the obstacles' carves, then sets up the mesh and its query as a pair. Each update
 * first recuts the tiles that obstacles changed, then advances the agents, so they step on the
 * current mesh. The generation counter goes up with each clear and recut, which marks older paths
 * as stale.
 */
#include "engine/nav/navigation_system.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/base/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_tiles.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// PlanCorridor hands a uint32_t buffer to findPath as dtPolyRef pointers, so a Detour built with
// 64-bit references must not compile here.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "paths keep Detour's 32-bit polygon ids");

// Size of the query's node pool. A search that uses it up yields a path to the best polygon
// reached so far, which PlanCorridor reports as partial.
constexpr int kMaxSearchNodes = 4096;
constexpr float kCarveMoveTolerance = 0.1f;  // m an obstacle moves before it cuts again

SystemRegistrar<NavigationSystem> registrar{SystemRank::Navigation};

// At scene build the active-in-hierarchy flags are not set yet: read the chain.
bool ActiveInTree(const GameObject* go) {
    // One inactive or dying ancestor is enough to rule the object out, as it would be in play.
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf() || t->gameObject()->destroying()) return false;
    return true;
}

// The nearest enabled modifier on the object or its ancestors decides. A bad area number on it
// gives walkable at once; the modifiers further up are not asked.
int AreaOf(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const auto* m = t->gameObject()->GetComponent<NavMeshModifier>();
        if (!m || !m->enabled()) continue;
        if (m->area >= 0 && m->area < kNavAreaCount) return m->area;
        Log::Warning(fmt::format("NavMeshModifier on \"{}\": area {} is outside 0..15; walkable is used",
                                 t->gameObject()->name(), m->area));
        return kWalkableArea;
    }
    return kWalkableArea;
}

// A static collider of the level as walkable geometry: boxes are solid, the
// rest are surfaces (a mesh's triangles; a sphere's or capsule's skin).
void AddCollider(const Collider& c, int area, NavGeometry& geometry) {
    const Transform* t = c.transform();
    // A mirrored object has negative scale, which must not turn a radius or a height negative.
    const Vector3 scale = glm::abs(t->lossyScale());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        geometry.AddBox(t->localToWorldMatrix(), box->center(), box->size(), area);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere goes in as a capsule whose two ends coincide. It stays round under uneven scale
        // by taking the largest axis: radius 0.5 at scale (1, 3, 2) gives 1.5.
        const Vector3 at = t->TransformPoint(sphere->center());
        geometry.AddCapsule(at, at, sphere->radius() * std::max({scale.x, scale.y, scale.z}), area);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const int axis = std::clamp(capsule->direction(), 0, 2);
        // The radius grows with the larger of the two axes across the capsule; the modulo picks
        // them, so direction 1 (y) reads z and x.
        const float radius = capsule->radius() * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        // Distance from the middle to each end's centre, with the caps taken off. Height 2 and
        // radius 0.5 at scale (1, 2, 1) give 2 * 2 * 0.5 - 0.5 = 1.5; a capsule shorter than its
        // diameter gives 0 and becomes a sphere.
        const float half = std::max(0.0f, capsule->height() * scale[axis] * 0.5f - radius);
        Vector3 along(0.0f);
        along[axis] = 1.0f;
        const Vector3 at = t->TransformPoint(capsule->center());
        const Vector3 dir = glm::normalize(t->rotation() * along);
        geometry.AddCapsule(at - dir * half, at + dir * half, radius, area);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        const auto& v = mesh->vertices();
        const auto& tris = mesh->triangles();
        const int n = static_cast<int>(v.size());
        // Stopping at i + 2 leaves out one or two stray indices at the end of the list.
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            if (std::min({tris[i], tris[i + 1], tris[i + 2]}) < 0 || std::max({tris[i], tris[i + 1], tris[i + 2]}) >= n)
                continue;  // the physics system reports bad indices
            geometry.AddTriangle(t->TransformPoint(v[tris[i]]), t->TransformPoint(v[tris[i + 1]]),
                                 t->TransformPoint(v[tris[i + 2]]), area);
        }
    }
}

}  // namespace

// Detour allocates the query with its own allocator, so the pointer carries Detour's free function
// in place of delete.
NavigationSystem::NavigationSystem() : query_(nullptr, &dtFreeNavMeshQuery) {}

// Defined here because the header only declares NavTiledMesh, and destroying mesh_ needs the whole
// type. Members go in reverse order, so query_ is freed before the mesh it points into.
NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Get() { return SystemRegistrar<NavigationSystem>::Instance(); }

// The list is made on the first call, so a static initialiser in another source file can register
// a provider whatever the initialisation order.
std::vector<std::pair<int, NavigationSystem::GeometryProvider>>& NavigationSystem::Providers() {
    static std::vector<std::pair<int, GeometryProvider>> providers;
    return providers;
}

// Ids start at 1 and count up, so removing a provider does not hand its id to a later one.
int NavigationSystem::AddGeometryProvider(GeometryProvider provider) {
    static int next = 0;
    Providers().emplace_back(++next, std::move(provider));
    return next;
}

void NavigationSystem::RemoveGeometryProvider(int id) {
    std::erase_if(Providers(), [id](const auto& p) { return p.first == id; });
}

int NavigationSystem::polyCount() const { return mesh_ ? mesh_->polyCount() : 0; }

void NavigationSystem::SetBuildThreads(int threads) { NavTiledMesh::SetBuildThreads(threads); }

void NavigationSystem::ForgetKeptMeshes() { NavTiledMesh::ForgetKeptMeshes(); }

uint64_t NavigationSystem::meshFingerprint() const { return mesh_ ? mesh_->Fingerprint() : 0; }

void NavigationSystem::OnSceneBuilt(Scene& scene) { Build(scene); }

// Clear leaves the agents listed because Build needs them afterwards; when the scene goes, they
// must be dropped separately.
void NavigationSystem::OnSceneUnloading(Scene&) {
    Clear();
    agents_.clear();
}

// The thread count is static and outlives a scene, so it is put back to its default here along
// with the settings.
void NavigationSystem::OnReset() {
    Clear();
    agents_.clear();
    settings_ = NavBuildSettings{};
    SetBuildThreads(0);
}

void NavigationSystem::Rebuild() { Build(CurrentScene()); }

// The query holds a raw pointer into the mesh and must go first. The generation changes even when
// no new mesh follows, so paths into the old one do not pass as current.
void NavigationSystem::Clear() {
    query_.reset();
    mesh_.reset();
    obstacles_.clear();
    dirtyTiles_.clear();
    ++generation_;
}

// Starts from nothing and may end without a mesh: no geometry, a failed build or a failed query
// setup leave both mesh_ and query_ null. Obstacles found here are listed as already cut, so the
// next update recuts only those that have moved since.
void NavigationSystem::Build(Scene& scene) {
    Clear();
    settings_ = NavBuildSettings{};
    const std::string where = scene.path().empty() ? "scene \"" + scene.name() + "\"" : scene.path();
    const nlohmann::json* section = scene.Section("navigation");
    NavGeometry geometry;
    ReadNavigationSection(section, where, settings_, geometry);
    scene.ForEachObject([&](GameObject* go) {
        if (!ActiveInTree(go)) return true;
        for (const auto* source : go->GetComponents<NavMeshSource>())
            if (source->enabled())
                geometry.AddBox(go->transform()->localToWorldMatrix(), source->center, source->size, AreaOf(go));
        // Level geometry: solid colliders that no rigid body moves (a
        // controller, which is one too, moves itself).
        if (settings_.staticColliders && !go->GetComponentInParent<Rigidbody>())
            for (const auto* collider : go->GetComponents<Collider>())
                if (collider->enabled() && !collider->isTrigger()) AddCollider(*collider, AreaOf(go), geometry);
        // Obstacles that will be enabled by this build's creation steps cut from the start.
        for (auto* obstacle : go->GetComponents<NavMeshObstacle>())
            if (obstacle->enabled())
                obstacles_.push_back({obstacle, CarveOf(*obstacle), true, go->transform()->poseVersion()});
        return true;
    });
    for (const auto& [id, provider] : Providers()) provider(scene, geometry);
    if (geometry.leftOut > 0)
        Log::Warning(fmt::format("{}: {} navigation shapes have points that are not finite and were left out", where,
                                 geometry.leftOut));

    if (geometry.empty()) {
        if (section) Log::Warning(where + ": the navigation section has no walkable geometry");
    } else {
        // The mesh stays local until its query is ready, so mesh_ and query_ are set together or
        // not at all. Moving the unique_ptr does not move the mesh, so the query's pointer stays
        // good.
        auto mesh = std::make_unique<NavTiledMesh>();
        if (mesh->Build(std::move(geometry), settings_, Carves())) {
            query_.reset(dtAllocNavMeshQuery());
            if (query_ && dtStatusSucceed(query_->init(mesh->mesh(), kMaxSearchNodes))) mesh_ = std::move(mesh);
            else query_.reset();
        }
    }
    // Agents are told even when no mesh came out. Looping over a copy keeps the loop valid if a
    // call adds or removes an agent.
    std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (auto& agent : agents)
        if (agent) agent->MeshChanged();
}

// Boxes take the object's full matrix, while capsules become upright cylinders in world space.
NavCarve NavigationSystem::CarveOf(const NavMeshObstacle& obstacle) {
    const Transform* t = obstacle.transform();
    if (obstacle.shape == NavMeshObstacleShape::Box)
        return NavCarve::Box(t->localToWorldMatrix(), obstacle.center, obstacle.size);
    // Capsules stand upright whatever the object's rotation.
    const Vector3 scale = glm::abs(t->lossyScale());
    const float radius = obstacle.radius * std::max(scale.x, scale.z);
    // Never lower than the capsule's diameter: radius 0.5 and height 0.6 at scale 1 give a
    // cylinder 1 high.
    const float height = std::max(obstacle.height * scale.y, 2.0f * radius);
    const Vector3 middle = t->TransformPoint(obstacle.center);
    // The cylinder is given by the centre of its base, half the height below the middle.
    return NavCarve::Cylinder(middle - Vector3(0.0f, height * 0.5f, 0.0f), radius, height);
}

// Gives every cut in force, not just the changed ones: a tile is rebuilt from scratch, so an
// unmoved obstacle left out here would vanish from it.
std::vector<NavCarve> NavigationSystem::Carves() const {
    std::vector<NavCarve> out;
    for (const auto& e : obstacles_)
        if (e.carvedValid) out.push_back(e.carved);
    return out;
}

// An obstacle that Build already listed is left as it is. A new one starts without a valid carve,
// which makes the next UpdateCarving cut it whatever its pose version.
void NavigationSystem::AddObstacle(NavMeshObstacle* obstacle) {
    for (const auto& e : obstacles_)
        if (e.obstacle.get() == obstacle) return;
    obstacles_.push_back({obstacle, {}, false, 0});
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle* obstacle) {
    for (auto it = obstacles_.begin(); it != obstacles_.end(); ++it) {
        if (it->obstacle.get() != obstacle) continue;
        // The stored carve is the only record of where the hole is, so its tiles are noted before
        // the entry goes. The rebuild itself waits for the next UpdateCarving, which handles many
        // removals at once.
        if (it->carvedValid && mesh_) {
            auto tiles = mesh_->TilesTouching(it->carved.bmin, it->carved.bmax);
            dirtyTiles_.insert(dirtyTiles_.end(), tiles.begin(), tiles.end());
        }
        obstacles_.erase(it);
        return;
    }
}

// Collects the tiles touched by removed, disabled, new and moved obstacles, then rebuilds them in
// one go.
void NavigationSystem::UpdateCarving() {
    if (!mesh_) return;
    std::vector<int> dirty = std::move(dirtyTiles_);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    dirtyTiles_.clear();
    auto touch = [&](const NavCarve& c) {
        auto tiles = mesh_->TilesTouching(c.bmin, c.bmax);
        dirty.insert(dirty.end(), tiles.begin(), tiles.end());
    };
    for (auto it = obstacles_.begin(); it != obstacles_.end();) {
        NavMeshObstacle* o = it->obstacle.get();
        // Dead or disabled obstacles lose their entry and their hole; one enabled again has to
        // come back through AddObstacle.
        if (!o || !o->isActiveAndEnabled()) {
            if (it->carvedValid) touch(it->carved);
            it = obstacles_.erase(it);
            continue;
        }
        const uint64_t pose = o->transform()->poseVersion();
        // The pose version spares unmoved obstacles the work of making a carve.
        if (!it->carvedValid || pose != it->poseVersion) {
            it->poseVersion = pose;
            NavCarve now = CarveOf(*o);
            // Compared with the carve last cut, not with last frame's, so slow drift adds up: at
            // 0.04 m a frame, the third frame reaches 0.12 m and cuts again.
            if (!it->carvedValid || now.Differs(it->carved, kCarveMoveTolerance)) {
                // Both places need a rebuild: the old one to fill its hole, the new one to be cut.
                if (it->carvedValid) touch(it->carved);
                touch(now);
                it->carved = std::move(now);
                it->carvedValid = true;
            }
        }
        ++it;
    }
    if (dirty.empty()) return;
    // unique only drops equal neighbours, so the list is sorted first: 7, 3, 7 becomes 3, 7 and
    // each tile is built once.
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    // Carves is read after the loop, when the entries hold the new places and the dropped
    // obstacles are gone.
    mesh_->RebuildTiles(dirty, Carves());
    ++generation_;
    std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (auto& agent : agents)
        if (agent) agent->MeshChanged();
}

void NavigationSystem::OnUpdate(float dt) {
    UpdateCarving();
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
    // Agents call no game code while they step, so the list holds still.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* agent = agents_[i].get()) agent->Advance(dt);
}

// A second entry would advance the agent twice a frame.
void NavigationSystem::AddAgent(NavMeshAgent* agent) {
    for (const auto& a : agents_)
        if (a.get() == agent) return;
    agents_.emplace_back(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent* agent) {
    std::erase_if(agents_, [agent](const Ref<NavMeshAgent>& a) { return !a || a.get() == agent; });
}

// Detour lets a polygon through when its flags share a bit with the include flags. Those are 16
// bits wide, so a mask of -1 becomes 0xffff and a mask of 0 lets nothing through.
void NavigationSystem::MakeFilter(int areaMask, dtQueryFilter& filter) {
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
}

bool NavigationSystem::MeshBounds(Vector3& bmin, Vector3& bmax) const {
    if (!mesh_) return false;
    mesh_->Bounds(bmin, bmax);
    return true;
}

// Half sizes, as Detour's search box wants them: radius 0.5 and height 2 reach 1 m to each side
// and 2 m up and down.
Vector3 NavigationSystem::searchExtents() const {
    const float across = 2.0f * settings_.agentRadius;
    return Vector3(across, settings_.agentHeight, across);
}

// On false, ref and nearest keep their old values.
bool NavigationSystem::FindNearest(const Vector3& position, const Vector3& halfExtents, const dtQueryFilter& filter,
                                   uint32_t& ref, Vector3& nearest) const {
    // Detour turns the search box into tile numbers: NaN and infinity have none.
    if (!query_ || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
    const float p[3] = {position.x, position.y, position.z};
    const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float out[3];
    dtPolyRef found = 0;
    // Detour reports success with polygon 0 when the box holds no match, so the status alone is
    // not enough.
    if (dtStatusFailed(query_->findNearestPoly(p, e, &filter, &found, out)) || found == 0) return false;
    ref = found;
    nearest = Vector3(out[0], out[1], out[2]);
    return true;
}

// startRef must be a polygon of the current mesh, with startPos on it. On false, polys is empty
// while end and status are untouched.
bool NavigationSystem::PlanCorridor(uint32_t startRef, const Vector3& startPos, const Vector3& target,
                                    const dtQueryFilter& filter, std::vector<uint32_t>& polys, Vector3& end,
                                    NavMeshPathStatus& status) const {
    polys.clear();
    uint32_t endRef = 0;
    Vector3 endPos;
    if (!query_ || !FindNearest(target, searchExtents(), filter, endRef, endPos)) return false;
    const float sp[3] = {startPos.x, startPos.y, startPos.z};
    const float ep[3] = {endPos.x, endPos.y, endPos.z};
    // findPath writes into a plain buffer, so polys is opened to the limit first and cut to the
    // real count afterwards.
    polys.resize(kMaxPathPolys);
    int count = 0;
    const dtStatus st = query_->findPath(startRef, endRef, sp, ep, &filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count <= 0) {
        polys.clear();
        return false;
    }
    polys.resize(static_cast<std::size_t>(count));
    // A path that ends on any polygon but the target's did not get there, whether the way is
    // blocked, the nodes ran out or the buffer filled up.
    const bool partial = polys.back() != endRef;
    if (partial) {
        // The search stopped at the polygon nearest the target: end at its point nearest the target.
        float c[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(polys.back(), ep, c, nullptr)))
            endPos = Vector3(c[0], c[1], c[2]);
    }
    end = endPos;
    status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace engine
