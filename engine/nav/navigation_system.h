#pragma once
// The navigation service: builds the scene's mesh when a scene has been built
// (before any creation step, so agents enabling then find it), re-cuts it where
// obstacles change, and moves the agents after the per-frame steps.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/types.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/object.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavTiledMesh;
class Scene;

class NavigationSystem : public System {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    static NavigationSystem& Get();

    static constexpr int kMaxPathPolys = 1024;  // polygons in one path
    static constexpr int kMaxCorners = 256;     // corners in one path

    // Other services' static geometry (static colliders, say): each provider
    // adds its triangles at every build, after the scene's own sources.
    using GeometryProvider = std::function<void(const Scene&, NavGeometry&)>;
    static int AddGeometryProvider(GeometryProvider provider);  // returns its id
    static void RemoveGeometryProvider(int id);

    // Builds the mesh again from the current scene as it is now, and puts
    // every enabled agent back on it. The mesh is never rebuilt on its own.
    void Rebuild();

    // Tile builds run on this many threads (0, the default: one per hardware
    // thread); the mesh comes out the same, bit for bit, on any number.
    static void SetBuildThreads(int threads);
    // An unchanged level (the same geometry, settings and obstacles) loads the
    // mesh kept from its last build; this forgets every kept mesh.
    static void ForgetKeptMeshes();
    // A digest of the mesh's bytes: equal meshes give equal values.
    uint64_t meshFingerprint() const;

    bool hasMesh() const { return mesh_ != nullptr; }
    const NavBuildSettings& settings() const { return settings_; }
    int polyCount() const;
    // Changes whenever the mesh does; paths from another generation are planned again.
    uint64_t generation() const { return generation_; }

    void OnSceneBuilt(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;
    void OnUpdate(float dt) override;
    void OnReset() override;

    // --- for the agents, obstacles and queries of this folder ---------------
    dtNavMeshQuery* query() const { return query_.get(); }
    static void MakeFilter(int areaMask, dtQueryFilter& filter);
    // The box that holds the whole mesh (false without one).
    bool MeshBounds(Vector3& bmin, Vector3& bmax) const;
    // How far from the mesh a point may be and still count as on it.
    Vector3 searchExtents() const;
    // The nearest polygon of the filter's areas, or false.
    bool FindNearest(const Vector3& position, const Vector3& halfExtents, const dtQueryFilter& filter, uint32_t& ref,
                     Vector3& nearest) const;
    // Plans from a polygon to the point on the mesh nearest `target`. False when
    // the target is off the mesh or no polygon path exists.
    bool PlanCorridor(uint32_t startRef, const Vector3& startPos, const Vector3& target, const dtQueryFilter& filter,
                      std::vector<uint32_t>& polys, Vector3& end, NavMeshPathStatus& status) const;

    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    void AddObstacle(NavMeshObstacle* obstacle);
    void RemoveObstacle(NavMeshObstacle* obstacle);

private:
    struct ObstacleEntry {
        Ref<NavMeshObstacle> obstacle;
        NavCarve carved;
        bool carvedValid = false;
        uint64_t poseVersion = 0;
    };

    void Build(Scene& scene);
    void Clear();
    void UpdateCarving();
    std::vector<NavCarve> Carves() const;
    static NavCarve CarveOf(const NavMeshObstacle& obstacle);
    static std::vector<std::pair<int, GeometryProvider>>& Providers();

    NavBuildSettings settings_;
    std::unique_ptr<NavTiledMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    uint64_t generation_ = 0;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<ObstacleEntry> obstacles_;
    std::vector<int> dirtyTiles_;  // tiles of obstacles that went away
};

}  // namespace engine
