#pragma once
// A body that walks the navigation mesh. While enabled it stands on the mesh
// and, at the navigation step after the per-frame steps, moves its object
// along the corners of its path at `speed`, turning it towards travel, and
// stands still at the destination.
//
// Stopped, it holds its place on its path (velocity 0) until resumed or handed
// a new path. Disabled, it lets code move the object; enabled again, it binds
// to the mesh where the object stands, without a path. When the object is
// moved by code (or by its parent) while the agent is enabled, the agent goes
// along at the speed it had: a small shift keeps its path, a bigger one puts
// it on the mesh there and plans again to the same target.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/types.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"

class dtPathCorridor;
class dtQueryFilter;

namespace engine {

class NavMeshAgent : public Component {
    KV_COMPONENT(NavMeshAgent, Component)

public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;             // m/s, the most it walks
    float angularSpeed = 120.0f;    // degrees/s, how fast it turns the body
    float acceleration = 8.0f;      // m/s², speeding up and braking for the destination
    float stoppingDistance = 0.0f;  // m; it stands once this near the destination
    int areaMask = NavMesh::AllAreas;
    bool isStopped = false;  // holds still on its path

    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }

    // Plans a path to the point (taken to the nearest mesh point). False, with
    // the path unchanged, when the agent is off the mesh or the point is. It
    // does not resume a stopped agent.
    bool SetDestination(const Vector3& target);
    // The end of the current path; the agent's own position without one.
    Vector3 destination() const;
    // Follows exactly that path from where the agent stands, and resumes it.
    // An invalid or empty path clears the agent's path (it stands) and gives false.
    bool SetPath(const NavMeshPath& path);
    void ResetPath();

    // Moves by hand by an offset, kept on the mesh (it slides along edges and
    // follows the floor's height); the path, the stopped flag and the
    // velocity stay.
    void Move(const Vector3& offset);
    // Puts the agent on the mesh nearest the point, without a path. A point
    // off the mesh is refused and changes nothing.
    bool Warp(const Vector3& position);

    // Metres per second over the last step, vertical part included; 0 when
    // stopped, without a path, or arrived.
    Vector3 velocity() const;
    // Replaces the current velocity: the next step starts from its part along
    // the path and accelerates from there.
    void SetVelocity(const Vector3& velocity);

    // Along the path's corners; 0 without a path. Kept by the navigation step,
    // so reading it every frame costs nothing.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    NavMeshPathStatus pathStatus() const;
    bool isOnNavMesh() const { return onMesh_; }

    void OnEnable() override;
    void OnDisable() override;

    // The navigation step (NavigationSystem).
    void Advance(float dt);
    // The mesh was built or cut again: stand on it anew and plan again.
    void MeshChanged();

private:
    // The straight path ahead as the last look found it, kept while the agent
    // walks along it inside one polygon: a part of a shortest path is still
    // the shortest, so the corners ahead stay the same.
    struct Route {
        std::vector<Vector3> corners;
        std::vector<float> tail;  // length from each corner to the end
        std::size_t next = 0;     // the first corner not reached yet
        uint32_t poly = 0;        // the polygon the agent stood on
        bool complete = false;    // the last corner is the path's end
        bool valid = false;
    };

    bool FindSeat(const Vector3& at, bool anywhere, uint32_t& ref, Vector3& nearest) const;
    void DropPath();
    void Seat(uint32_t ref, const Vector3& at);
    bool Place(const Vector3& position, bool anywhere = false);
    bool Shift(const Vector3& to);
    void SyncWithTransform();
    const Route& Ahead() const;
    float RemainingFrom(const Vector3& from) const;
    bool PlanTo(const Vector3& target);
    void PutTransform();
    void Slide(const Vector3& offset, const dtQueryFilter& filter);
    bool Usable(const char* operation) const;
    void Filter(dtQueryFilter& filter) const;
    Vector3 position() const;

    std::unique_ptr<dtPathCorridor> corridor_;
    bool onMesh_ = false;
    bool hasPath_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    Vector3 target_{0.0f};  // what was asked for, to plan again after a mesh change or a push
    Vector3 velocity_{0.0f};
    Vector3 written_{0.0f};  // where the agent last put its object
    mutable Route route_;
};

}  // namespace engine
