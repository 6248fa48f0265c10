/*
 * Colliders hold plain shape values and leave the work on them to the physics system. A collider
 * takes a creation number when constructed, registers when enabled and unregisters when disabled
 * or destroyed. The shape setters store the new value first and then call ShapeChanged, which
 * passes the collider on to the system. In the other direction, DescribeShape hands the stored
 * values out as a ShapeDesc, with negative radii and capsule heights raised to 0, and bounds()
 * builds its world box from that description.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/field_codec.h"

namespace engine {
namespace {
uint64_t g_colliderCount = 0;
}

// Designer fields. A collider's shape lives in its object's frame and scales
// with it; whether it is a trigger may change at run time (ragdoll switches).
KV_REGISTER(Collider) { t.Field("isTrigger", &Collider::isTrigger_); }
KV_REGISTER(BoxCollider) { t.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_); }
KV_REGISTER(SphereCollider) { t.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_); }
KV_REGISTER(CapsuleCollider) {
    t.Field("center", &CapsuleCollider::center_)
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}
KV_REGISTER(MeshCollider) {
    t.Field("vertices", &MeshCollider::vertices_).Field("triangles", &MeshCollider::triangles_);
}

Collider::Collider() : creationIndex_(++g_colliderCount) {}

Collider::~Collider() {
    // A collider that holds no physics state has nothing to take out, so the system is not called
    // for it.
    if (state_) PhysicsSystem::Get().Unregister(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    PhysicsSystem::Get().TriggerChanged(this);
}

int Collider::layer() const { return gameObject()->layer(); }

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsSystem& physics = PhysicsSystem::Get();
    physics.Sync();
    return physics.AttachedBody(this);
}

// Computed afresh from the description and the transform, without a Sync. The result is passed on
// as centre and half size: corners (0, 0, 0) and (2, 4, 6) give (1, 2, 3) for both.
Bounds Collider::bounds() const {
    detail::ShapeDesc desc;
    DescribeShape(desc);
    geom::V3 lo, hi;
    if (desc.kind == detail::ShapeKind::Mesh) {
        // Without a vertex the loop below would leave lo and hi at their inverted start values, so
        // an empty mesh gets a point at its transform.
        if (desc.vertices->empty()) return Bounds{transform()->position(), Vector3(0.0f)};
        lo = geom::V3(geom::kNone);
        hi = -lo;
        for (const Vector3& v : *desc.vertices) {
            const geom::V3 p(transform()->TransformPoint(v));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    } else {
        const detail::WorldShape ws = PhysicsSystem::ComputeWorldShape(this, desc, nullptr);
        lo = ws.aabbMin;
        hi = ws.aabbMax;
    }
    return Bounds{Vector3((lo + hi) * 0.5), Vector3((hi - lo) * 0.5)};
}

void Collider::OnEnable() { PhysicsSystem::Get().Register(this); }
void Collider::OnDisable() { PhysicsSystem::Get().Unregister(this); }
void Collider::OnDestroy() { PhysicsSystem::Get().Unregister(this); }
void Collider::ShapeChanged() { PhysicsSystem::Get().ShapeChanged(this); }

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Box;
    out.center = center_;
    out.size = size_;
}

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Sphere;
    out.center = center_;
    out.radius = std::max(radius_, 0.0f);
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    KV_FAIL_IF(axis < 0 || axis > 2, , "capsule direction {} of {} must be 0, 1 or 2", axis, gameObject()->name());
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Capsule;
    out.center = center_;
    out.radius = std::max(radius_, 0.0f);
    out.height = std::max(height_, 0.0f);
    // The direction is also a registered field, which can be filled without passing through
    // SetDirection, so the range is enforced again here: a stored 5 is described as 2.
    out.direction = std::clamp(direction_, 0, 2);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::DescribeShape(detail::ShapeDesc& out) const {
    out.kind = detail::ShapeKind::Mesh;
    // The description points at this collider's own vectors instead of copying them, so it is
    // usable only while the collider lives, and a later SetMesh changes what it shows.
    out.vertices = &vertices_;
    out.triangles = &triangles_;
}

}  // namespace engine
