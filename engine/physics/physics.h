#pragma once
// Scene queries, contact records and the world settings.
//
// Every query includes trigger colliders and skips disabled ones and those of
// inactive objects. A layer mask is a signed 32-bit int: bit n selects layer n,
// so -1 is every layer and ~256 (-257) everything but layer 8. Directions need
// not be unit length: they are normalised and distances are measured along
// the unit direction. Hits come sorted by distance (ties in collider creation
// order); overlaps come in collider creation order. A ray or cast that starts
// inside a collider does not hit it; the "All" casts report colliders that
// already touch the cast shape at its start with distance 0.
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"

namespace engine {

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  // pointing from the other collider towards this one
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What OnCollisionEnter receives: everything here describes the other side.
struct Collision {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    Vector3 relativeVelocity{0.0f};  // this side's velocity minus the other's, at first contact
    std::vector<ContactPoint> contacts;
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = -1;
    static constexpr float kInfinity = Mathf::kInfinity;

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    // Whether anything lies on the segment from start to end; the hit is the nearest to start.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = kDefaultRaycastLayers);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers);

    // Sweeps: distance is how far the shape travelled before it touched; the
    // point and normal are on the collider that was touched.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    // The capsule runs between the centres of its two end spheres.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                            RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit> CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                  const Vector3& direction, float maxDistance = kInfinity,
                                                  int layerMask = kDefaultRaycastLayers);

    // Colliders whose volume touches the sphere or box.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = kIdentity, int layerMask = kAllLayers);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = kDefaultRaycastLayers);

    // The layer collision matrix: every pair collides until told otherwise.
    // It decides contacts, trigger reports and the character controller's moves.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
};

}  // namespace engine
