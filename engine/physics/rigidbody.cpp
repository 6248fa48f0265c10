/*
 * Gives game code control of a simulated body. Settings are stored in the component and then
 * announced to PhysicsSystem, while velocities, forces and torques go straight to the Bullet body.
 * That body is looked up on each call, and without one the getters fall back to zero or the
 * transform and the motion calls do nothing. Kinematic bodies ignore velocities and forces, as
 * their motion comes from the transform.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/field_codec.h"

namespace engine {

// Designer fields: mass in kilograms, drag per second, and the switches the
// ragdoll and the grenades flip at run time.
KV_REGISTER(Rigidbody) {
    // The fields bind to the members directly, so loaded values do not pass through the range
    // checks of the setters.
    t.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("freezeRotation", &Rigidbody::freezeRotation_);
}

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Defined here and not in the header, where BodyState is only declared and unique_ptr could not
// destroy it.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // A body that has no state never touches the physics system on destruction.
    if (state_) PhysicsSystem::Get().Unregister(this);
}

void Rigidbody::OnEnable() { PhysicsSystem::Get().Register(this); }
// OnDisable and OnDestroy both unregister without looking at state_, so Unregister has to accept a
// body that is already out.
void Rigidbody::OnDisable() { PhysicsSystem::Get().Unregister(this); }
void Rigidbody::OnDestroy() { PhysicsSystem::Get().Unregister(this); }

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN fails too. Zero is refused because Bullet would take it as
    // immovable.
    KV_FAIL_IF(!(mass > 0.0f) || !std::isfinite(mass), , "mass {} of {} must be above 0", mass, gameObject()->name());
    mass_ = mass;
    PhysicsSystem::Get().BodySettingsChanged(this);
}

void Rigidbody::SetDrag(float drag) {
    KV_FAIL_IF(!(drag >= 0.0f), , "drag {} of {} must not be negative", drag, gameObject()->name());
    drag_ = drag;
    PhysicsSystem::Get().BodySettingsChanged(this);
}

void Rigidbody::SetAngularDrag(float drag) {
    KV_FAIL_IF(!(drag >= 0.0f), , "angular drag {} of {} must not be negative", drag, gameObject()->name());
    angularDrag_ = drag;
    PhysicsSystem::Get().BodySettingsChanged(this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    PhysicsSystem::Get().BodySettingsChanged(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again has no effect on the body.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    PhysicsSystem::Get().BodySettingsChanged(this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    PhysicsSystem::Get().BodySettingsChanged(this);
}

Vector3 Rigidbody::velocity() const {
    const btRigidBody* body = PhysicsSystem::Get().BodyOf(this);
    return body ? FromBt(body->getLinearVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    KV_FAIL_IF(!Finite(velocity), , "velocity of {} is not finite", gameObject()->name());
    btRigidBody* body = PhysicsSystem::Get().BodyOf(this);
    if (!body || isKinematic_) return;
    body->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, so the new velocity would have no effect until
    // something else woke it.
    body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = PhysicsSystem::Get().BodyOf(this);
    return body ? FromBt(body->getAngularVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    KV_FAIL_IF(!Finite(velocity), , "angular velocity of {} is not finite", gameObject()->name());
    btRigidBody* body = PhysicsSystem::Get().BodyOf(this);
    if (!body || isKinematic_) return;
    // Bullet's setter does not apply the angular factor, so it is applied here; with frozen
    // rotation it is zero and the body does not spin.
    body->setAngularVelocity(ToBt(velocity) * body->getAngularFactor());
    body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    KV_FAIL_IF(!Finite(force), , "force on {} is not finite", gameObject()->name());
    btRigidBody* body = PhysicsSystem::Get().BodyOf(this);
    if (!body || isKinematic_) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        // Multiplying by the mass cancels Bullet's division: 3 on a body of mass 2 applies force
        // 6, which accelerates it by 3.
        case ForceMode::Acceleration: body->applyCentralForce(f * mass_); break;
        // Divided by the mass inside Bullet: impulse 6 on mass 2 adds 3 to the velocity at once.
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f); break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    KV_FAIL_IF(!Finite(torque), , "torque on {} is not finite", gameObject()->name());
    // The inertia comes from the colliders: make sure they are all counted.
    PhysicsSystem::Get().Sync();
    btRigidBody* body = PhysicsSystem::Get().BodyOf(this);
    if (!body || isKinematic_) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        case ForceMode::Acceleration: {
            // The torque that gives this angular acceleration: the world inertia times it.
            const btVector3 inv = body->getInvInertiaDiagLocal();
            // An axis with zero inverse inertia cannot be turned, so it gets no torque and the
            // division by zero is avoided.
            const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                    inv.z() > 0 ? 1 / inv.z() : 0);
            const btMatrix3x3& r = body->getWorldTransform().getBasis();
            // The inertia is diagonal only in the body's own axes, so the vector is rotated into
            // them, scaled, and rotated back. Unrotated with inertia 2 about x, an acceleration of
            // 3 needs torque 6.
            body->applyTorque(r * (inertia * (r.transpose() * t)));
            break;
        }
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // The torque calls above apply the angular factor themselves; setting the velocity
            // directly does not.
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

Vector3 Rigidbody::position() const {
    // Syncing first brings transform changes made since the last sync into the body before its
    // pose is read.
    PhysicsSystem::Get().Sync();
    const btRigidBody* body = PhysicsSystem::Get().BodyOf(this);
    return body ? FromBt(body->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    PhysicsSystem::Get().Sync();
    const btRigidBody* body = PhysicsSystem::Get().BodyOf(this);
    return body ? FromBt(body->getWorldTransform().getRotation()) : transform()->rotation();
}

// Through the transform: the next sync carries the body along (a kinematic
// body at the velocity that takes it there within the step).
void Rigidbody::MovePosition(const Vector3& position) { transform()->SetPosition(position); }
void Rigidbody::MoveRotation(const Quaternion& rotation) { transform()->SetRotation(rotation); }

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = PhysicsSystem::Get().BodyOf(this);
    // False without a body and for kinematic bodies, so false does not prove that the body is
    // being simulated.
    return body && !isKinematic_ && !body->isActive();
}

void Rigidbody::WakeUp() {
    // Also restarts Bullet's sleep timer, so a body at rest stays awake for the full delay again.
    if (btRigidBody* body = PhysicsSystem::Get().BodyOf(this)) body->activate(true);
}

}  // namespace engine
