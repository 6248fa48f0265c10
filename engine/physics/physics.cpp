/*
 * Each query checks its vectors, widens them to double and hands them to the PhysicsSystem
 * singleton, which does the actual search. Rays and casts first go through Direction, so the
 * system receives a unit vector and distances are measured along it. Input that fails a check
 * never reaches the system: the caller gets false or an empty list, the same answer as when
 * nothing was found. No state is kept here; the layer matrix and gravity are read from and written
 * to PhysicsSystem.
 */
#include "engine/physics/physics.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/physics_system.h"

namespace engine {
namespace {

using geom::V3;

// The unit direction, or false for a zero or broken one.
bool Direction(const Vector3& direction, V3& unit) {
    // Widened before measuring: a component of 1e30 squares to 1e60, which overflows a float but
    // fits a double.
    const V3 d(direction);
    const double len = glm::length(d);
    // Written as a negated comparison so that a NaN length fails too; isfinite then catches
    // infinite ones. On failure `unit` is left unwritten, so callers must test the result first.
    // (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
    if (!(len > 1e-12) || !std::isfinite(len)) return false;
    unit = d / len;
    return true;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    if (!c) return nullptr;
    // A collider attached to a body reports the body's transform, which may sit on another object
    // than the collider; only one without a body reports its own.
    Rigidbody* rb = c->attachedRigidbody();
    return rb ? rb->transform() : c->transform();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    V3 d;
    if (!Finite(origin) || !Direction(direction, d)) return false;
    return PhysicsSystem::Get().Raycast(V3(origin), d, maxDistance, layerMask, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    V3 d;
    if (!Finite(origin) || !Direction(direction, d)) return false;
    return PhysicsSystem::Get().Raycast(V3(origin), d, maxDistance, layerMask, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask) {
    std::vector<RaycastHit> hits;
    V3 d;
    if (Finite(origin) && Direction(direction, d))
        PhysicsSystem::Get().RaycastAll(V3(origin), d, maxDistance, layerMask, hits);
    return hits;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask) {
    V3 d;
    // Equal end points give a zero direction, so a segment of no length hits nothing.
    if (!Finite(start) || !Finite(end) || !Direction(end - start, d)) return false;
    // Direction yields only the unit vector, so the length is measured again to stop the ray at
    // `end`.
    const double length = glm::length(V3(end) - V3(start));
    return PhysicsSystem::Get().Raycast(V3(start), d, length, layerMask, &hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask) {
    V3 d;
    if (!Finite(origin) || !Direction(direction, d)) return false;
    // A sphere is cast as a capsule whose two end points coincide.
    return PhysicsSystem::Get().Cast(V3(origin), V3(origin), radius, d, maxDistance, layerMask, &hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    V3 d;
    if (Finite(origin) && Direction(direction, d))
        PhysicsSystem::Get().CastAll(V3(origin), V3(origin), radius, d, maxDistance, layerMask, hits);
    return hits;
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask) {
    V3 d;
    if (!Finite(point1) || !Finite(point2) || !Direction(direction, d)) return false;
    return PhysicsSystem::Get().Cast(V3(point1), V3(point2), radius, d, maxDistance, layerMask, &hit);
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    V3 d;
    if (Finite(point1) && Finite(point2) && Direction(direction, d))
        PhysicsSystem::Get().CastAll(V3(point1), V3(point2), radius, d, maxDistance, layerMask, hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    std::vector<Collider*> found;
    if (Finite(center)) PhysicsSystem::Get().OverlapSphere(V3(center), radius, layerMask, &found, nullptr);
    return found;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask) {
    std::vector<Collider*> found;
    if (!Finite(center) || !Finite(halfExtents)) return found;
    const double len = glm::length(glm::dquat(orientation));
    // The matrix is a pure rotation only for a unit quaternion, so (2, 0, 0, 0) is scaled to (1,
    // 0, 0, 0). A zero or NaN length fails the comparison and falls back to no rotation.
    const glm::dquat q = len > 1e-12 ? glm::dquat(orientation) / len : glm::dquat(1.0, 0.0, 0.0, 0.0);
    // Half extents lose their sign: (-1, 2, 3) describes the same box as (1, 2, 3).
    PhysicsSystem::Get().OverlapBox(V3(center), glm::abs(V3(halfExtents)), glm::mat3_cast(q), layerMask, &found);
    return found;
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask) {
    bool any = false;
    // Passes no list, only the flag, which stays false when the centre is not finite.
    if (Finite(center)) PhysicsSystem::Get().OverlapSphere(V3(center), radius, layerMask, nullptr, &any);
    return any;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The system stores whether layers collide, the opposite of `ignore`, hence the negation here
    // and in the getter.
    PhysicsSystem::Get().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    KV_FAIL_IF(layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31, false, "layers {} and {} must lie in 0..31",
               layer1, layer2);
    return !PhysicsSystem::Get().LayersCollide(layer1, layer2);
}

Vector3 Physics::gravity() { return PhysicsSystem::Get().gravity(); }

void Physics::SetGravity(const Vector3& gravity) {
    KV_FAIL_IF(!Finite(gravity), , "gravity is not finite");
    PhysicsSystem::Get().SetGravity(gravity);
}

}  // namespace engine
