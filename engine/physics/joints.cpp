#include "engine/physics/joints.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/field_codec.h"

namespace engine {

// Ragdoll data: the body this one hangs on, where (anchor) and about which
// axis, and for the character joint the swing and twist ranges in degrees.
KV_REGISTER(Joint) {
    t.Field("connectedBody", &Joint::connectedBody).Field("anchor", &Joint::anchor).Field("axis", &Joint::axis);
}
KV_REGISTER(CharacterJoint) {
    t.Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit);
}
KV_REGISTER(HingeJoint) {
    t.Field("useLimits", &HingeJoint::useLimits)
        .Field("minLimit", &HingeJoint::minLimit)
        .Field("maxLimit", &HingeJoint::maxLimit);
}
KV_REGISTER(FixedJoint) {}

namespace {
btScalar Radians(float degrees) { return static_cast<btScalar>(degrees) * SIMD_RADS_PER_DEG; }
}  // namespace

Joint::~Joint() {
    if (registered_) PhysicsSystem::Get().Unregister(this);
}

void Joint::OnEnable() {
    connected_ = connectedBody.get() != nullptr;
    PhysicsSystem::Get().Register(this);
}
void Joint::OnDisable() { PhysicsSystem::Get().Unregister(this); }
void Joint::OnDestroy() { PhysicsSystem::Get().Unregister(this); }

std::unique_ptr<btTypedConstraint> CharacterJoint::Build(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                         const btTransform& frameB) {
    // Bullet's twist range is symmetric: turn A's frame so that the middle of
    // the range is where the frames line up.
    const btScalar middle = Radians((lowTwistLimit + highTwistLimit) * 0.5f);
    const btScalar span = Radians(std::abs(highTwistLimit - lowTwistLimit) * 0.5f);
    const btTransform turnedA = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), -middle));
    auto c = std::make_unique<btConeTwistConstraint>(a, b ? *b : btTypedConstraint::getFixedBody(), turnedA, frameB);
    c->setLimit(Radians(swing1Limit), Radians(swing2Limit), span);
    return c;
}

std::unique_ptr<btTypedConstraint> HingeJoint::Build(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                     const btTransform& frameB) {
    // Bullet hinges turn about the frames' z: bring our x there.
    const btTransform xToZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    auto c = std::make_unique<btHingeConstraint>(a, b ? *b : btTypedConstraint::getFixedBody(), frameA * xToZ,
                                                 frameB * xToZ, false);
    if (useLimits) c->setLimit(Radians(minLimit), Radians(maxLimit));
    return c;
}

std::unique_ptr<btTypedConstraint> FixedJoint::Build(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                     const btTransform& frameB) {
    return std::make_unique<btFixedConstraint>(a, b ? *b : btTypedConstraint::getFixedBody(), frameA, frameB);
}

}  // namespace engine
