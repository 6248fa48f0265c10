#include "engine/physics/character_motor.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/record.h"

namespace engine {

// The motor's records are written as objects of their fields:
// "movement": {"maxForwardSpeed": 5, "gravity": 20}; fields left out keep their
// values. The velocity and the flags are run-time state, never stored.
KV_RECORD(CharacterMotorMovement) {
    r.Field("maxForwardSpeed", &CharacterMotorMovement::maxForwardSpeed)
        .Field("maxSidewaysSpeed", &CharacterMotorMovement::maxSidewaysSpeed)
        .Field("maxBackwardsSpeed", &CharacterMotorMovement::maxBackwardsSpeed)
        .Field("maxGroundAcceleration", &CharacterMotorMovement::maxGroundAcceleration)
        .Field("maxAirAcceleration", &CharacterMotorMovement::maxAirAcceleration)
        .Field("gravity", &CharacterMotorMovement::gravity)
        .Field("maxFallSpeed", &CharacterMotorMovement::maxFallSpeed);
}
KV_RECORD(CharacterMotorJumping) {
    r.Field("enabled", &CharacterMotorJumping::enabled).Field("baseHeight", &CharacterMotorJumping::baseHeight);
}
KV_RECORD(CharacterMotorMovingPlatform) { r.Field("enabled", &CharacterMotorMovingPlatform::enabled); }
KV_RECORD(CharacterMotorSliding) {
    r.Field("enabled", &CharacterMotorSliding::enabled)
        .Field("slidingSpeed", &CharacterMotorSliding::slidingSpeed)
        .Field("sidewaysControl", &CharacterMotorSliding::sidewaysControl)
        .Field("speedControl", &CharacterMotorSliding::speedControl);
}

// Designer fields: the control switch and the four records. The motor steps
// after the game's default-priority components, so it walks with the move
// direction written in this frame.
KV_REGISTER(CharacterMotor) {
    t.Field("canControl", &CharacterMotor::canControl)
        .Field("movement", &CharacterMotor::movement)
        .Field("jumping", &CharacterMotor::jumping)
        .Field("movingPlatform", &CharacterMotor::movingPlatform)
        .Field("sliding", &CharacterMotor::sliding)
        .ExecutionOrder(100);
}

namespace {
const Vector3 kUp(0.0f, 1.0f, 0.0f);
}

void CharacterMotor::Awake() {
    controller_ = GetComponent<CharacterController>();
    if (!controller_)
        Log::Warning(fmt::format("CharacterMotor of {} has no CharacterController", gameObject()->name()));
}

bool CharacterMotor::TooSteep() const {
    const CharacterController* cc = controller_.get();
    if (!grounded_ || !cc) return false;
    return groundNormal_.y < std::cos(glm::radians(std::clamp(cc->slopeLimit, 0.0f, 90.0f))) - 1e-4f;
}

bool CharacterMotor::IsSliding() const { return sliding.enabled && TooSteep(); }

float CharacterMotor::MaxSpeedInDirection(const Vector3& local) const {
    // The ellipse through the sideways speed on x and the forward or backward speed on z.
    const float a = std::max(movement.maxSidewaysSpeed, 0.0f);
    const float b = std::max(local.z >= 0.0f ? movement.maxForwardSpeed : movement.maxBackwardsSpeed, 0.0f);
    if (std::abs(local.x) < 1e-6f) return b;
    if (std::abs(local.z) < 1e-6f) return a;
    if (a <= 0.0f || b <= 0.0f) return 0.0f;
    return 1.0f / std::sqrt((local.x / a) * (local.x / a) + (local.z / b) * (local.z / b));
}

Vector3 CharacterMotor::DesiredHorizontalVelocity() const {
    const Vector3 input = canControl ? Vector3(inputMoveDirection.x, 0.0f, inputMoveDirection.z) : Vector3(0.0f);
    if (IsSliding()) {
        const Vector3 downhill = Normalized(Vector3(groundNormal_.x, 0.0f, groundNormal_.z));
        Vector3 v = downhill * sliding.slidingSpeed;
        const float along = Dot(input, downhill);
        const Vector3 sideways = input - downhill * along;
        v += downhill * (along * sliding.speedControl * sliding.slidingSpeed) +
             sideways * (sliding.sidewaysControl * sliding.slidingSpeed);
        return v;
    }
    const float len = std::min(Magnitude(input), 1.0f);
    if (len < 1e-6f) return Vector3(0.0f);
    const Vector3 dir = Normalized(input);
    Vector3 local = transform()->InverseTransformDirection(dir);
    local.y = 0.0f;
    local = Normalized(local);
    if (Magnitude(local) < 1e-6f) local = Vector3(0.0f, 0.0f, 1.0f);
    return dir * (MaxSpeedInDirection(local) * len);
}

void CharacterMotor::FollowPlatform() {
    Transform* platform = platform_.get();
    CharacterController* cc = controller_.get();
    if (!platform || !grounded_ || !movingPlatform.enabled) {
        platform_ = nullptr;
        return;
    }
    // Turn with the platform's heading, then move with the point we stood on.
    const Quaternion turn = platform->rotation() * Inverse(platformRotation_);
    const Vector3 f = ProjectOnPlane(turn * Vector3(0.0f, 0.0f, 1.0f), kUp);
    if (SqrMagnitude(f) > 1e-8f) {
        const float yaw = SignedAngle(Vector3(0.0f, 0.0f, 1.0f), f, kUp);
        if (std::abs(yaw) > 1e-4f) transform()->Rotate(kUp, yaw, Space::World);
    }
    const Vector3 delta = platform->TransformPoint(platformLocalPoint_) - transform()->position();
    if (SqrMagnitude(delta) > 1e-12f) cc->Move(delta);
}

void CharacterMotor::RememberPlatform() {
    CharacterController* cc = controller_.get();
    Collider* ground = cc ? cc->groundCollider() : nullptr;
    if (!grounded_ || !ground || !movingPlatform.enabled) {
        platform_ = nullptr;
        return;
    }
    platform_ = ground->transform();
    platformLocalPoint_ = platform_->InverseTransformPoint(transform()->position());
    platformRotation_ = platform_->rotation();
}

void CharacterMotor::Update() {
    CharacterController* cc = controller_.get();
    if (!cc || !cc->isActiveAndEnabled()) return;
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;

    // Put somewhere else by code: it goes on from there, on no platform (a
    // press that finds no ground below tells whether it still stands).
    if (transform()->position() != lastPosition_) platform_ = nullptr;
    FollowPlatform();

    Vector3 horizontal(movement.velocity.x, 0.0f, movement.velocity.z);
    const float acceleration = grounded_ ? movement.maxGroundAcceleration : movement.maxAirAcceleration;
    horizontal = MoveTowards(horizontal, DesiredHorizontalVelocity(), acceleration * dt);

    float vertical = movement.velocity.y;
    bool jumpNow = false;
    if (grounded_) {
        vertical = 0.0f;
        if (canControl && inputJump && jumping.enabled && !TooSteep()) {
            vertical = std::sqrt(2.0f * std::max(movement.gravity, 0.0f) * std::max(jumping.baseHeight, 0.0f));
            jumpNow = vertical > 0.0f;
        }
    } else {
        // Gravity acts whether or not the motor has control.
        vertical = std::max(vertical - movement.gravity * dt, -movement.maxFallSpeed);
    }

    Vector3 motion = Vector3(horizontal.x, vertical, horizontal.z) * dt;
    // On the ground it presses down by a step, so that it follows slopes and
    // stairs downwards instead of flying off them.
    float press = 0.0f;
    if (grounded_ && !jumpNow) {
        press = std::max(cc->stepOffset, Magnitude(horizontal) * dt);
        motion.y -= press;
    }
    const Vector3 before = transform()->position();
    movement.collisionFlags = cc->Move(motion);
    const bool nowGrounded = cc->isGrounded();
    if (press > 0.0f && !nowGrounded) {
        // It walked off an edge: take back the press that found no ground.
        Vector3 p = transform()->position();
        p.y = std::min(p.y + press, before.y);
        transform()->SetPosition(p);
        PhysicsSystem::Get().ControllerMoved(cc);
        cc->velocity_ = (p - before) / dt;
    }
    const Vector3 after = transform()->position();
    // What really happened: walls take away what pushes into them.
    movement.velocity = Vector3((after.x - before.x) / dt, vertical, (after.z - before.z) / dt);
    const bool landed = nowGrounded && !jumpNow;
    if (landed) {
        movement.velocity.y = 0.0f;
        jumping.jumping = false;
        groundNormal_ = cc->groundNormal();
    } else {
        if (jumpNow) jumping.jumping = true;
        if (HasFlag(movement.collisionFlags, CollisionFlags::Above) && movement.velocity.y > 0.0f)
            movement.velocity.y = 0.0f;
        groundNormal_ = kUp;
    }
    grounded_ = landed;
    RememberPlatform();
    lastPosition_ = transform()->position();
}

}  // namespace engine
