#pragma once
// Queries on the current scene's navigation mesh: a path between two points
// over an area mask, and the nearest mesh point to a position.
//
// Areas: 0 is walkable ground (mask 1), 1 is never walkable (no mesh is made
// there), 2 is jump; 3..15 are the level's own. A mask has bit i set for area i;
// NavMesh::AllAreas (-1) takes every area.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace engine {

inline constexpr int kWalkableArea = 0;
inline constexpr int kNotWalkableArea = 1;
inline constexpr int kJumpArea = 2;
inline constexpr int kNavAreaCount = 16;  // Detour keeps 16 area flags per polygon

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A computed path. Only its status and corners are the caller's; the rest lets
// an agent follow exactly this path when it is handed over.
class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    // Corner 0 is the start (on the mesh); the last is the end, which for a
    // partial path is the reachable point nearest the target.
    std::vector<Vector3> corners;

    void ClearCorners();

private:
    friend class NavigationSystem;
    friend class NavMeshAgent;
    friend class NavMesh;
    std::vector<uint32_t> polys_;  // the polygon corridor, valid for one mesh generation
    uint64_t generation_ = 0;
    Vector3 target_{0.0f};  // what was asked for, to plan again after the mesh changed
};

struct NavMeshHit {
    Vector3 position{0.0f};
    float distance = 0.0f;  // from the sampled position
    int mask = 0;           // the area bit of the polygon found
    bool hit = false;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // True when a path was found, complete or partial; false (status invalid,
    // no corners) when either point is off the mesh or there is no mesh.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    // The nearest mesh point of the masked areas within maxDistance (3-D).
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
};

}  // namespace engine
