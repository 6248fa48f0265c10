/*
 * Turns movementVector into the motor's direction and cameraVector into the pose of the camera
 * holder. Update moves the player, then either turns the first-person camera or measures the walls
 * and places the orbit. LateUpdate lines the body up with the camera and applies a running shake.
 * The zoom methods do not move the camera themselves: they change floatingDist and the shoulder
 * offset, which WallDistance and CameraMovement read. Recoil and shake likewise act through
 * cameraVector's pitch.
 */
#include "player/motor_motion_input.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

using engine::Quaternion;
using engine::Vector3;

// Shared by all instances: the last Awake to run decides which rig they point to.
engine::Ref<engine::Transform> MotorMotionInput::cameraHolder;
engine::Ref<engine::Transform> MotorMotionInput::cameraObject;

namespace {
constexpr float kThirdPersonMinPitch = -50;
constexpr float kThirdPersonMaxPitch = 80;
constexpr float kFirstPersonMaxPitch = 70;
constexpr float kBackSweepRadius = 0.3f;
constexpr float kBackSweepLength = 20;
constexpr float kSideRayLength = 1;
constexpr float kMaxFarDist = 2;
constexpr float kZoomShoulder = 0.6f;
constexpr float kFarShoulder = 0.3f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float WrapAndClampPitch(float pitch, float max) {
    return MotorMotionInput::ClampAngle(pitch, kThirdPersonMinPitch, max);
}
}  // namespace

// Scene data tunes the orbit and its springs; the rig finds its transforms by name.
KV_REGISTER(MotorMotionInput) {
    // The static makes the hook register once, however often this block runs. The hook clears the
    // static references, which would otherwise outlive the scene they point into.
    static const bool hooked = (engine::Engine::Get().AddResetHook([] {
        MotorMotionInput::cameraHolder = nullptr;
        MotorMotionInput::cameraObject = nullptr;
    }),
                                true);
    (void)hooked;
    t.Field("autoRotate", &MotorMotionInput::autoRotate)
        .Field("cameraPosition", &MotorMotionInput::cameraPosition)
        .Field("camSpeed", &MotorMotionInput::camSpeed)
        .Field("springCamera", &MotorMotionInput::springCamera)
        .Field("springCameraSpeed", &MotorMotionInput::springCameraSpeed)
        .Field("springZoom", &MotorMotionInput::springZoom)
        .Field("springZoomSpeed", &MotorMotionInput::springZoomSpeed)
        .Field("playerHead", &MotorMotionInput::playerHead);
}

// Adds or takes one turn at most before clamping: 370 with limits -50 and 80 becomes 10.
float MotorMotionInput::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void MotorMotionInput::Awake() {
    root = transform()->root();
    motor = GetComponent<engine::CharacterMotor>();
    cameraHolder = transform()->Find("PlayerCameraHolder");
    if (auto* holder = cameraHolder.TryGet()) {
        cameraObject = holder->Find("PlayerCamera");
        // Detached with its world pose kept, so turning the body does not swing the camera along.
        // LateUpdate relies on this when it copies the camera's yaw to the body.
        holder->SetParent(nullptr, true);
    }
    KV_WARN_IF(!cameraHolder, "the player '{}' has no PlayerCameraHolder", gameObject()->name());
    angles = engine::EulerAngles(root->rotation());
    // The order swaps here: yaw is the rotation about y, pitch the one about x.
    cameraVector = Vector3(angles.y, angles.x, 0);
    CameraMovement();
    cameraShakeTimer = Timer();
}

void MotorMotionInput::Update() {
    if (auto* m = motor.TryGet(); m && m->canControl) Movement();
    if (fpsMode) {
        FPSCameraRotation();
        return;
    }
    // WallDistance goes first because CameraMovement uses the cameraDistance it sets. Its own
    // casts start from the orbitCenter of the previous CameraMovement, which Awake seeds with a
    // first call.
    WallDistance();
    CameraMovement();
}

void MotorMotionInput::LateUpdate() {
    if (!autoRotate) {
        if (auto* camera = cameraObject.TryGet()) transform()->SetEulerAngles(Vector3(0, camera->eulerAngles().y, 0));
    }
    if (needCameraShaking) ShakingCamera();
}

// Nothing writes the motor's input while this is off: it must not keep the last step's walk.
void MotorMotionInput::OnDisable() {
    if (auto* m = motor.TryGet()) m->inputMoveDirection = Vector3(0);
}

void MotorMotionInput::SetCameraRotation(const Quaternion& rot) {
    angles = engine::EulerAngles(rot);
    cameraVector = Vector3(angles.y, angles.x, 0);
    CameraMovement();
}

void MotorMotionInput::Movement() {
    auto* holder = cameraHolder.TryGet();
    auto* m = motor.TryGet();
    if (holder == nullptr || m == nullptr) return;
    Vector3 d(movementVector.x, movementVector.y, 0);
    float squared = glm::dot(d, d);
    if (squared >= 9.99999944e-11f) {
        // The length is capped at 1 and then squared for finer control of slow movement: an input
        // of 0.5 gives 0.25. The test above keeps a zero vector out of the division.
        float length = std::sqrt(squared);
        float saturated = std::min(length, 1.0f);
        d = d / length * saturated * saturated;
    }
    d = holder->rotation() * d;
    engine::Transform* body = transform();
    // Tips the camera's screen plane onto the ground by turning the camera's backward direction to
    // the body's up. With a level camera, input y, which was the camera's up, becomes forwards.
    d = engine::FromToRotation(-holder->forward(), body->up()) * d;
    m->inputMoveDirection = d;
    // The test is on the squared length, so the body starts to turn at 0.1, which is a raw input
    // of about 0.32 after the squaring above.
    if (autoRotate && glm::dot(d, d) > 0.01f) {
        Vector3 f = ConstantSlerp(body->forward(), d, maxRotationSpeed * engine::Time::deltaTime());
        f = ProjectOntoPlane(f, body->up());
        body->SetRotation(engine::LookRotation(f, body->up()));
    }
}

// The normal need not have unit length, as its squared length is divided out; a nearly zero normal
// returns v unchanged.
Vector3 MotorMotionInput::ProjectOntoPlane(const Vector3& v, const Vector3& normal) {
    float squared = glm::dot(normal, normal);
    if (squared < 1e-12f) return v;
    return v - normal * (glm::dot(v, normal) / squared);
}

// Turns by at most `angle` degrees: at 360 degrees per second and a 1/60 s frame that is 6, so a
// gap of 90 gives t = 1/15. Equal directions take t = 1 and avoid dividing by zero.
Vector3 MotorMotionInput::ConstantSlerp(const Vector3& from, const Vector3& to, float angle) {
    float between = engine::Angle(from, to);
    float t = between > 0 ? std::min(1.0f, angle / between) : 1.0f;
    return engine::Slerp(from, to, t);
}

void MotorMotionInput::CameraMovement() {
    auto* holder = cameraHolder.TryGet();
    if (holder == nullptr) return;
    cameraVector.y = WrapAndClampPitch(cameraVector.y, kThirdPersonMaxPitch);
    // `inverse` is applied after the clamp, so the pitch limits hold for the stored value, not for
    // the flipped one.
    Quaternion r = engine::Euler(cameraVector.y * inverse, cameraVector.x, 0);
    engine::Transform* body = transform();
    orbitCenter = body->position() + body->rotation() * Vector3(0, cameraPosition.y, 0);
    Vector3 wanted = orbitCenter + r * Vector3(cameraPosition.x, 0, -cameraDistance);
    holder->SetRotation(r);
    if (springCamera) {
        Vector3 at = holder->position();
        // Rotation is set at once, position trails: at speed 20 a 0.02 s frame closes 0.4 of the
        // gap. The clamp stops long frames from overshooting.
        holder->SetPosition(at + (wanted - at) * Clamp01(engine::Time::deltaTime() * springCameraSpeed));
    } else {
        holder->SetPosition(wanted);
    }
}

void MotorMotionInput::WallDistance() {
    auto* holder = cameraHolder.TryGet();
    if (holder == nullptr) return;
    // ignoringLayer lists the layers to skip, hence the inversion. 4352 is bits 8 and 12.
    int mask = ~ignoringLayer;
    bool backHit =
        engine::Physics::SphereCast(orbitCenter, kBackSweepRadius, -holder->forward(), hit, kBackSweepLength, mask);
    bool sideHitFound = engine::Physics::Raycast(orbitCenter, root->right(), sideHit, kSideRayLength, mask);
    float target = floatingDist;
    if (backHit) {
        // GetFar reads this as its end point, so zooming out does not aim for a place behind the
        // wall.
        farDist = std::clamp(hit.distance, nearDist, kMaxFarDist);
        // Stays wallDist short of the hit: a point 2.5 away gives 1.5, while one 1.1 away gives
        // 0.1 and is raised to nearDist.
        float e = glm::length(orbitCenter - hit.point) - wallDist;
        target = e < nearDist ? nearDist : std::min(e, floatingDist);
    } else {
        farDist = kMaxFarDist;
    }
    if (springZoom) cameraDistance += (target - cameraDistance) * Clamp01(engine::Time::deltaTime() * springZoomSpeed);
    else cameraDistance = target;
    // Amounts to 0.6 times the side distance: a wall 0.25 away leaves a shoulder offset of 0.15.
    // EaseTowardsNear uses it.
    cameraZoomDisplaceX = sideHitFound ? kZoomShoulder - kZoomShoulder * Clamp01(1 - sideHit.distance) : kZoomShoulder;
}

float MotorMotionInput::ZoomProgress() const {
    // Real time: pause and bullet time must not slow the zoom.
    return Clamp01((engine::Time::realtimeSinceStartup() - startTime) / camSpeed);
}

// Works from the current values, so repeated calls close in faster than t alone suggests; t = 1
// lands exactly on the target.
void MotorMotionInput::EaseTowardsNear(float t) {
    floatingDist += (aimDist - floatingDist) * t;
    cameraPosition.x += (cameraZoomDisplaceX - cameraPosition.x) * t;
}

// Has to be called repeatedly while aiming: the first call after GetFar starts the clock, later
// ones advance the zoom.
void MotorMotionInput::GetNear() {
    if (!zoomed) {
        startTime = engine::Time::realtimeSinceStartup();
        zoomed = true;
        autoRotate = false;
    }
    EaseTowardsNear(ZoomProgress());
}

// Does not restart the clock, so once camSpeed has passed since the last zoom change it reaches
// the aim distance in one call.
void MotorMotionInput::GetNearNoZoom() {
    autoRotate = false;
    EaseTowardsNear(ZoomProgress());
}

void MotorMotionInput::GetFar() {
    if (zoomed) {
        startTime = engine::Time::realtimeSinceStartup();
        zoomed = false;
        autoRotate = true;
    }
    float t = ZoomProgress();
    // Computed from the two end points rather than eased, so at t = 1 it follows farDist as the
    // walls change it.
    floatingDist = aimDist + (farDist - aimDist) * t;
    cameraPosition.x += (kFarShoulder - cameraPosition.x) * t;
}

void MotorMotionInput::FPSCameraRotation() {
    auto* holder = cameraHolder.TryGet();
    if (holder == nullptr) return;
    cameraVector.y = WrapAndClampPitch(cameraVector.y, kFirstPersonMaxPitch);
    holder->SetRotation(engine::Euler(cameraVector.y * inverse, cameraVector.x, 0));
}

void MotorMotionInput::FPSCameraMovement() {
    if (!fpsMode) return;
    auto* holder = cameraHolder.TryGet();
    auto* head = playerHead.TryGet();
    if (holder == nullptr || head == nullptr) return;
    holder->SetPosition(head->position() - transform()->right() * 0.1f + Vector3(0, 0.05f, 0));
}

// A new shake replaces a running one. A time of 0.3 with a part of 0.2 gives 0.06 s of kick and
// 0.24 s of return.
void MotorMotionInput::ShakeCamera(float amp, float time, float retAmp, float shakePt) {
    needCameraShaking = true;
    cameraShakeTimer.Reset();
    shakeTime = time;
    shakePart = shakePt;
    upperAmplitude = amp;
    returnAmplitude = amp * retAmp;
    upperShakeTime = time * shakePt;
}

// Amplitude is a speed in degrees per second that falls to zero within each phase. Dividing by the
// phase's share makes its total amp * time / 2 whatever the share: amp 6 over 0.3 s kicks about
// 0.9 degrees, and retAmp 1 brings the same amount back. A share of 0 or 1 skips the phase that
// would divide by zero.
void MotorMotionInput::ShakingCamera() {
    float s = cameraShakeTimer.Seconds();
    float dt = engine::Time::deltaTime();
    if (s < upperShakeTime) {
        cameraVector.y -= amplitude * dt;
        amplitude = upperAmplitude * (1 - Clamp01(s / upperShakeTime)) / shakePart;
    } else if (s < shakeTime) {
        cameraVector.y += amplitude * dt;
        amplitude =
            returnAmplitude * (1 - Clamp01((s - upperShakeTime) / (shakeTime - upperShakeTime))) / (1 - shakePart);
    } else {
        needCameraShaking = false;
    }
}

// A single step in the direction of the shake's kick, with no return phase.
void MotorMotionInput::RecoilToCamera(float force) { cameraVector.y -= force; }

}  // namespace korvane
