#pragma once
// Walking on top of the character controller of the same object. The game
// writes `inputMoveDirection` (world space, length up to 1) every frame and
// switches `canControl`; the motor accelerates towards the speed allowed in
// that direction, applies gravity (also while control is off, so a fall
// still lands), jumps, slides down slopes steeper than the controller's slope
// limit and rides on moving ground. While grounded its vertical velocity is 0.
#include "engine/math/types.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {

struct CharacterMotorMovement {
    // m/s along the body's forward, sideways and backward directions; other
    // directions get the ellipse between them.
    float maxForwardSpeed = 10.0f;
    float maxSidewaysSpeed = 10.0f;
    float maxBackwardsSpeed = 10.0f;
    float maxGroundAcceleration = 30.0f;  // m/s²
    float maxAirAcceleration = 20.0f;
    float gravity = 10.0f;
    float maxFallSpeed = 20.0f;
    // The motor's current velocity; the game may overwrite it (zero stops it).
    Vector3 velocity{0.0f};
    CollisionFlags collisionFlags = CollisionFlags::None;
};

struct CharacterMotorJumping {
    bool enabled = true;
    float baseHeight = 1.0f;  // m reached by a jump
    bool jumping = false;     // from take-off to landing
};

struct CharacterMotorMovingPlatform {
    bool enabled = true;
};

struct CharacterMotorSliding {
    bool enabled = true;
    float slidingSpeed = 15.0f;    // m/s down a too steep slope
    float sidewaysControl = 1.0f;  // share of the slide speed the input may add across the slope
    float speedControl = 0.4f;     // share it may add or take along the slope
};

class CharacterMotor : public Component {
    KV_COMPONENT(CharacterMotor, Component)

public:
    bool canControl = true;
    Vector3 inputMoveDirection{0.0f};
    bool inputJump = false;

    CharacterMotorMovement movement;
    CharacterMotorJumping jumping;
    CharacterMotorMovingPlatform movingPlatform;
    CharacterMotorSliding sliding;

    bool IsGrounded() const { return grounded_; }
    bool IsSliding() const;
    bool IsJumping() const { return jumping.jumping; }
    // The ground is steeper than the controller's slope limit.
    bool TooSteep() const;
    const Vector3& groundNormal() const { return groundNormal_; }

    void Awake() override;
    void Update() override;

private:
    Vector3 DesiredHorizontalVelocity() const;
    float MaxSpeedInDirection(const Vector3& localDirection) const;
    void FollowPlatform();
    void RememberPlatform();

    Ref<CharacterController> controller_;
    bool grounded_ = false;
    Vector3 groundNormal_{0.0f, 1.0f, 0.0f};
    Vector3 lastPosition_{0.0f};  // where the last step left it: anything else was a teleport
    Ref<Transform> platform_;
    Vector3 platformLocalPoint_{0.0f};
    Quaternion platformRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
