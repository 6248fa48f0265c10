#pragma once
// Colliders: the shapes that queries hit, triggers report and rigid bodies
// push against. A collider takes part while it is enabled and its object is
// active; its layer is its own object's layer, read at every use.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

namespace detail {
struct ColliderState;
struct ShapeDesc;
}  // namespace detail

class Collider : public Component {
    KV_COMPONENT(Collider, Component)

public:
    Collider();
    ~Collider() override;

    // A trigger reports what enters it and pushes nothing; queries still hit it.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The world box around the collider at its transform's current pose.
    Bounds bounds() const;
    // The rigid body that carries it (on its object or the nearest parent
    // with one), while it takes part in physics.
    Rigidbody* attachedRigidbody() const;
    int layer() const;

    // Colliders are ordered by creation wherever results are not sorted by distance.
    uint64_t creationIndex() const { return creationIndex_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape in its object's frame, before scale (the physics system's view).
    virtual void DescribeShape(detail::ShapeDesc& out) const = 0;

protected:
    // Called by the shape setters: the physics system rebuilds the shape.
    void ShapeChanged();

private:
    friend class PhysicsSystem;

    bool isTrigger_ = false;
    uint64_t creationIndex_ = 0;
    std::unique_ptr<detail::ColliderState> state_;
};

class BoxCollider : public Collider {
    KV_COMPONENT(BoxCollider, Collider)

public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);

    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

class SphereCollider : public Collider {
    KV_COMPONENT(SphereCollider, Collider)

public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

// Height is the whole length, the two half spheres included; direction is the
// local axis it lies along (0 = x, 1 = y, 2 = z).
class CapsuleCollider : public Collider {
    KV_COMPONENT(CapsuleCollider, Collider)

public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Static triangle geometry in its object's frame (scaled with the object).
// Triangles are hit from both sides.
class MeshCollider : public Collider {
    KV_COMPONENT(MeshCollider, Collider)

public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;  // three vertex indices per triangle
};

}  // namespace engine
