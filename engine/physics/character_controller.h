#pragma once
// An upright capsule moved by code: it slides along walls, climbs steps up to
// stepOffset and slopes up to slopeLimit, and keeps skinWidth away from what
// it touches. It is pushed by nothing; code that sets its transform moves it
// there (the next Move starts from wherever the transform is). Its capsule is
// a collider on its object's layer for every query and trigger.
#include "engine/physics/collider.h"
#include "engine/scene/object.h"

namespace engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
inline bool HasFlag(CollisionFlags flags, CollisionFlags flag) { return (flags & flag) != CollisionFlags::None; }

class CharacterMotor;

class CharacterController : public Collider {
    KV_COMPONENT(CharacterController, Collider)

public:
    float slopeLimit = 45.0f;  // degrees; steeper ground stops the walk like a wall
    float stepOffset = 0.3f;   // m; the highest step walked up
    float skinWidth = 0.08f;   // m; the gap kept to what it touches

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);

    // Moves by `motion` (metres, world space), colliding as it goes; returns
    // where it was touched during the move.
    CollisionFlags Move(const Vector3& motion);

    // Of the last move: touched ground, where it was touched, and the
    // displacement divided by the frame time.
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    Vector3 velocity() const { return velocity_; }

    // The ground found by the last move (none when it did not touch ground).
    Collider* groundCollider() const { return groundCollider_.get(); }
    const Vector3& groundNormal() const { return groundNormal_; }
    const Vector3& groundPoint() const { return groundPoint_; }

    void DescribeShape(detail::ShapeDesc& out) const override;

private:
    friend class CharacterMotor;

    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;

    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{0.0f};
    Ref<Collider> groundCollider_;
    Vector3 groundNormal_{0.0f, 1.0f, 0.0f};
    Vector3 groundPoint_{0.0f};
};

}  // namespace engine
