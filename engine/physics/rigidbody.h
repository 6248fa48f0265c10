#pragma once
// A simulated body. It carries the colliders on its object and on children
// without a body of their own; a dynamic body writes its pose back to its
// transform after every physics step, a kinematic one follows its transform.
#include <memory>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsSystem;

namespace detail {
struct BodyState;
}

// Force and Acceleration act over the next physics step; Impulse and
// VelocityChange change the velocity at once. Acceleration and VelocityChange
// ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
    KV_COMPONENT(Rigidbody, Component)

public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // Metres per second; radians per second about each world axis.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body and its transform at once (kinematic bodies follow smoothly).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
