#pragma once
// Joints between the rigid body of their own object and `connectedBody` (or
// the world when it is none), enough for ragdolls set up in template data.
// The pose the bodies have when the joint is made is its rest pose; joined
// bodies do not collide with each other.
#include <memory>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Joint : public Component {
    KV_COMPONENT(Joint, Component)

public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0.0f};            // in this object's frame
    Vector3 axis{1.0f, 0.0f, 0.0f};  // in this object's frame: the hinge or twist axis

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class PhysicsSystem;
    // Builds the constraint for bodies a and b (b null: the world); frames are
    // in each body's own frame, x along the axis.
    virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                     const btTransform& frameB) = 0;

private:
    std::unique_ptr<btTypedConstraint> constraint_;
    bool registered_ = false;
    bool connected_ = false;  // it had a body to hang on: once that is gone it holds nothing
};

// A ball joint with a twist range about the axis and swing ranges about the
// other two axes (swingAxis and the one across), in degrees.
class CharacterJoint : public Joint {
    KV_COMPONENT(CharacterJoint, Joint)

public:
    Vector3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                             const btTransform& frameB) override;
};

// A hinge about the axis, optionally limited to minLimit..maxLimit degrees
// from the rest pose.
class HingeJoint : public Joint {
    KV_COMPONENT(HingeJoint, Joint)

public:
    bool useLimits = false;
    float minLimit = 0.0f;
    float maxLimit = 0.0f;

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                             const btTransform& frameB) override;
};

// Holds the two bodies in their rest pose.
class FixedJoint : public Joint {
    KV_COMPONENT(FixedJoint, Joint)

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                             const btTransform& frameB) override;
};

}  // namespace engine
