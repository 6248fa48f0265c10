/*
 * Makes Bullet constraints for joints whose bodies are ready, and removes them again when asked to
 * drop a body's joints. A joint without a constraint is one still to be built, so BuildJoints can
 * run repeatedly and passes over finished ones.
 */
#include "engine/physics/physics_system.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/math/vector.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_system_parts.h"
#include "engine/scene/game_object.h"

namespace engine {

using detail::PoseOf;

// --- joints ----------------------------------------------------------------------

void PhysicsSystem::BuildJoints() {
    // Joints skipped below keep an empty constraint_ and are tried again at the next run.
    jointsDirty_ = false;
    for (Joint* j : joints_) {
        if (j->constraint_) continue;
        Rigidbody* a = j->GetComponent<Rigidbody>();
        if (!a || !a->state_) {
            if (!a)
                Log::WarningOnce(fmt::format("{} of {} needs a Rigidbody on its object", j->GetType().name(),
                                             j->gameObject()->name()));
            continue;
        }
        Rigidbody* b = j->connectedBody.get();
        if (b == a) {
            Log::WarningOnce(
                fmt::format("{} of {} is connected to its own body", j->GetType().name(), j->gameObject()->name()));
            continue;
        }
        if (b && !b->state_) continue;      // made once the other body takes part
        if (!b && j->connected_) continue;  // its body is gone: not pinned to the world instead
        const Transform* ta = a->transform();
        const Vector3 axisX = Normalized(j->axis);
        Vector3 x = glm::dot(axisX, axisX) > 0 ? axisX : Vector3(1, 0, 0);
        Vector3 yHint(0, 1, 0);
        if (auto* cj = dynamic_cast<CharacterJoint*>(j)) yHint = cj->swingAxis;
        // Takes the part along x out of the hint, leaving a perpendicular axis: x (1, 0, 0) and
        // hint (1, 1, 0) give (0, 1, 0). A hint parallel to x leaves nothing, so another axis is
        // chosen.
        Vector3 y = yHint - x * glm::dot(yHint, x);
        if (glm::dot(y, y) < 1e-8f) {
            y = std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
            y = glm::normalize(y - x * glm::dot(y, x));
        } else {
            y = glm::normalize(y);
        }
        const Vector3 z = glm::cross(x, y);
        // Bullet takes rows here, so the axes end up as columns.
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        const btTransform frameA(basis, ToBt(j->anchor * ta->lossyScale()));
        const btTransform world = PoseOf(ta) * frameA;
        btRigidBody* bodyB = b ? b->state_->body.get() : nullptr;
        // The same world frame seen from b, so the joint starts without any error.
        const btTransform frameB = bodyB ? PoseOf(b->transform()).inverse() * world : world;
        auto constraint = j->Build(*a->state_->body, bodyB, frameA, frameB);
        if (!constraint) continue;
        // True stops the two linked bodies from colliding with each other.
        world_->addConstraint(constraint.get(), true);
        j->constraint_ = std::move(constraint);
    }
}

void PhysicsSystem::DropJointsOf(Rigidbody* rb) {
    btRigidBody* body = rb->state_->body.get();
    for (Joint* j : joints_) {
        if (!j->constraint_) continue;
        if (&j->constraint_->getRigidBodyA() != body && &j->constraint_->getRigidBodyB() != body) continue;
        // The world holds a plain pointer, so the constraint is removed there before it is
        // destroyed.
        world_->removeConstraint(j->constraint_.get());
        j->constraint_.reset();
        jointsDirty_ = true;
    }
}
}  // namespace engine
