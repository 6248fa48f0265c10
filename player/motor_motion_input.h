#pragma once
// Movement input to the character motor, and the player's camera rig: an
// orbit over the right shoulder that pulls in when aiming and near walls, a
// head camera in first person, and the weapons' recoil kick on the pitch.
#include "core/timer.h"
#include "engine/math/types.h"
#include "engine/physics/character_motor.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace korvane {

class MotorMotionInput : public engine::Component {
    KV_COMPONENT(MotorMotionInput, engine::Component)
public:
    engine::Ref<engine::CharacterMotor> motor;
    engine::Vector3 movementVector{0.0f};  // x right, y forwards
    engine::Vector3 cameraVector{0.0f};    // yaw (x) and pitch (y) in degrees
    engine::Ref<engine::Transform> root;
    bool autoRotate = true;
    float maxRotationSpeed = 360;
    static engine::Ref<engine::Transform> cameraHolder;
    static engine::Ref<engine::Transform> cameraObject;
    engine::Vector3 angles{0.0f};
    int ignoringLayer = 4352;              // the player and dead or hidden bodies
    engine::Vector3 cameraPosition{0.0f};  // x shoulder offset, y orbit centre height
    engine::Vector3 orbitCenter{0.0f};
    float cameraDistance = 10;
    float cameraZoomDisplaceX = 0.6f;
    float startTime = 0;
    float camSpeed = 0.1f;
    bool zoomed = false;
    float floatingDist = 2;
    float nearDist = 0.2f;
    float aimDist = 0.7f;
    float farDist = 2;
    engine::RaycastHit hit;
    engine::RaycastHit sideHit;
    float wallDist = 1;
    bool springCamera = true;
    float springCameraSpeed = 20;
    bool springZoom = true;
    float springZoomSpeed = 10;
    bool needCameraShaking = false;
    Timer cameraShakeTimer;
    float shakeTime = 0.3f;
    float shakePart = 0.2f;
    float amplitude = 0;
    float upperAmplitude = 0;
    float returnAmplitude = 0;
    float upperShakeTime = 0;
    bool fpsMode = false;
    engine::Ref<engine::Transform> playerHead;
    int inverse = 1;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    virtual void SetCameraRotation(const engine::Quaternion& rot);
    virtual void ShakeCamera(float amp, float time, float retAmp, float shakePt);
    virtual void ShakingCamera();
    virtual void RecoilToCamera(float force);
    virtual void Movement();
    virtual engine::Vector3 ProjectOntoPlane(const engine::Vector3& v, const engine::Vector3& normal);
    virtual engine::Vector3 ConstantSlerp(const engine::Vector3& from, const engine::Vector3& to, float angle);
    virtual void CameraMovement();
    virtual void FPSCameraRotation();
    virtual void FPSCameraMovement();
    virtual void WallDistance();
    virtual void GetNear();
    virtual void GetNearNoZoom();
    virtual void GetFar();
    static float ClampAngle(float angle, float min, float max);

private:
    float ZoomProgress() const;
    void EaseTowardsNear(float t);
};

}  // namespace korvane
