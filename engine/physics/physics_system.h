#pragma once
// The physics world, internal to engine/physics. Bullet keeps the broadphase,
// simulates the rigid bodies and finds their contacts; the exact tests of
// geometry.h answer every query, trigger overlap and controller move (Bullet's
// own convex ray test is not exact on boxes).
//
// Each collider has one collision object of its own (its place in the
// broadphase, hit by queries and triggers). A rigid body has one more, the
// simulated body, whose compound shape holds the solid colliders it carries;
// only bodies take part in the simulation, so the two never meet.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/collider.h"
#include "engine/physics/geometry.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/transform.h"

namespace engine {

class CharacterController;
class Joint;

namespace detail {

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// A collider's shape in its object's frame, before scale.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    bool controller = false;
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
};

// Exact world geometry. Boxes and meshes have a frame (centre and unit axes as
// the columns of basis); spheres and capsules are the segment p1..p2 (a point
// for a sphere) grown by radius.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    geom::V3 center{0.0};
    glm::dmat3 basis{1.0};
    geom::V3 half{0.0};
    geom::V3 p1{0.0}, p2{0.0};
    double radius = 0.0;
    btBvhTriangleMeshShape* mesh = nullptr;
    geom::V3 aabbMin{0.0}, aabbMax{0.0};

    geom::V3 ToLocal(const geom::V3& p) const { return glm::transpose(basis) * (p - center); }
    geom::V3 DirToLocal(const geom::V3& d) const { return glm::transpose(basis) * d; }
    geom::V3 ToWorld(const geom::V3& p) const { return basis * p + center; }
    geom::V3 DirToWorld(const geom::V3& d) const { return basis * d; }
};

// Broadphase groups. Pairs of bodies with bodies, static colliders and
// controllers are simulated; pairs with a trigger where one side moves (a
// rigid body's collider or a controller) are checked for trigger overlap.
enum Group : int {
    kGroupStatic = 1,          // a solid collider without a body
    kGroupBody = 2,            // a simulated body
    kGroupCarried = 4,         // a solid collider carried by a body
    kGroupTriggerStatic = 8,   // a trigger without a body
    kGroupTriggerMoving = 16,  // a trigger carried by a body
    kGroupController = 32,
};

// What a Bullet collision object's user index says it belongs to.
enum ObjectRole : int { kRoleCollider = 1, kRoleBody = 2 };

struct ColliderState {
    Collider* owner = nullptr;
    std::size_t slot = 0;
    uint32_t epoch = 0;
    ShapeDesc desc;
    Vector3 builtScale{0.0f};
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    btCollisionObject object;
    bool inWorld = false;
    int group = 0;
    WorldShape world;
    btTransform pose;  // world pose of the shape's frame (no scale)
    uint64_t poseVersion = ~0ull;
    Rigidbody* body = nullptr;
    int childIndex = -1;
    bool shapeDirty = true;
    bool attachDirty = true;
};

struct BodyState {
    Rigidbody* owner = nullptr;
    std::size_t slot = 0;
    btEmptyShape empty;
    btCompoundShape compound{false};
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;   // solid colliders, by compound child index
    btTransform written;               // the body's pose last given to its transform
    btTransform before;                // at the start of the step: where a fast body came from
    btVector3 sweptVelocity{0, 0, 0};  // a fast body stopped at a wall: its speed into it
    bool swept = false;
    btVector3 velocityBefore{0, 0, 0};  // at the start of the step: what a contact closed with
    uint64_t poseVersion = ~0ull;
    bool inWorld = false;
    bool compoundDirty = true;
    bool massDirty = true;
};

}  // namespace detail

class PhysicsSystem final : public System {
public:
    static PhysicsSystem& Get();
    PhysicsSystem();
    ~PhysicsSystem() override;

    void OnFixedStep(float step) override;
    void OnReset() override;
    void OnSceneBuilt(Scene& scene) override;

    // Components join while enabled on an active object.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void ShapeChanged(Collider* c);
    void TriggerChanged(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void BodySettingsChanged(Rigidbody* rb);
    void Register(Joint* j);
    void Unregister(Joint* j);

    // Brings the world up to the transforms' current poses (cheap when nothing moved).
    void Sync();
    // A controller moved itself: update it alone, then nothing else is stale.
    void ControllerMoved(CharacterController* c);

    // Queries; directions are unit length.
    bool Raycast(const geom::V3& o, const geom::V3& d, double maxDistance, int mask, RaycastHit* hit);
    void RaycastAll(const geom::V3& o, const geom::V3& d, double maxDistance, int mask, std::vector<RaycastHit>& out);
    bool Cast(const geom::V3& p1, const geom::V3& p2, double radius, const geom::V3& d, double maxDistance, int mask,
              RaycastHit* hit);
    void CastAll(const geom::V3& p1, const geom::V3& p2, double radius, const geom::V3& d, double maxDistance, int mask,
                 std::vector<RaycastHit>& out);
    void OverlapSphere(const geom::V3& c, double r, int mask, std::vector<Collider*>* out, bool* any);
    void OverlapBox(const geom::V3& c, const geom::V3& half, const glm::dmat3& basis, int mask,
                    std::vector<Collider*>* out);

    // The controller's sweep against solid colliders that its layer collides
    // with: the nearest contact of the capsule p1..p2 grown by r. Colliders it
    // already touches count only when the motion goes into them (t = 0).
    struct MoveContact {
        double t = geom::kNone;
        geom::V3 normal{0.0};
        geom::V3 point{0.0};
        Collider* collider = nullptr;
    };
    bool SweepController(const CharacterController* self, const geom::V3& p1, const geom::V3& p2, double r,
                         const geom::V3& d, double distance, MoveContact& out);
    // The deepest overlap of the capsule p1..p2 grown by r with the solid
    // colliders it moves against: the direction out and how far (false when none).
    bool ControllerPenetration(const CharacterController* self, const geom::V3& p1, const geom::V3& p2, double r,
                               geom::V3& direction, double& distance);

    // A fast body's collider (the ball of radius r round its centre) swept
    // along d: the nearest solid collider it would collide with that is not
    // carried by a dynamic body, nor touched at the start.
    bool SweepBody(const Collider* self, const geom::V3& from, double r, const geom::V3& d, double distance,
                   MoveContact& out);

    bool LayersCollide(int a, int b) const { return (collides_[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    // For the components.
    btRigidBody* BodyOf(const Rigidbody* rb) const;
    Rigidbody* AttachedBody(const Collider* c) const;
    static detail::WorldShape ComputeWorldShape(const Collider* c, const detail::ShapeDesc& desc,
                                                btBvhTriangleMeshShape* mesh);

private:
    struct Pair;
    struct Event;
    class PoseWatch;

    void SyncStructure();
    void SyncPoses();
    void BuildShape(detail::ColliderState& s);
    void UpdateColliderPose(detail::ColliderState& s);
    Rigidbody* FindBody(const Collider* c) const;
    int GroupOf(const detail::ColliderState& s) const;
    void PlaceInWorld(detail::ColliderState& s);
    void RemoveFromWorld(detail::ColliderState& s);
    void RebuildCompound(detail::BodyState& b);
    void UpdateMass(detail::BodyState& b);
    void AddBodyToWorld(detail::BodyState& b);
    void RemoveBodyFromWorld(detail::BodyState& b);
    void WakeBodiesAround(const btCollisionObject& gone);
    void ApplyBodySettings(detail::BodyState& b);
    void BuildJoints();
    void DropJointsOf(Rigidbody* rb);
    void StopFastBodies();
    void WriteBack();
    void CollectTriggers(std::vector<Event>& events);
    void CollectCollisions(std::vector<Event>& events);
    void Deliver(std::vector<Event>& events);
    bool Overlaps(const detail::ColliderState& a, const detail::ColliderState& b) const;

    // How far a ray (or a shape cast, whose reach around the ray is lo..hi)
    // can meet anything: maxDistance, cut where it leaves the box of the whole
    // world, so that an endless ray stays finite. Negative: it meets nothing.
    double Reach(const geom::V3& o, const geom::V3& d, double maxDistance, const geom::V3& lo,
                 const geom::V3& hi) const;
    template <class F>
    void ForCandidatesAlong(const geom::V3& from, const geom::V3& d, double distance, const geom::V3& boxMin,
                            const geom::V3& boxMax, F&& f);
    template <class F>
    void ForCandidatesIn(const geom::V3& boxMin, const geom::V3& boxMax, F&& f);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::unique_ptr<PoseWatch> poseWatch_;
    bool structureDirty_ = false;
    bool jointsDirty_ = false;

    uint32_t collides_[32];
    Vector3 gravity_{0.0f, -9.81f, 0.0f};

    std::vector<Pair> triggerPairs_;  // overlapping after the last step, sorted
    std::vector<Pair> touchPairs_;    // touching after the last step, sorted
};

}  // namespace engine
