/*
 * Swings the object's local rotation away from its rest pose and back without pause. Update
 * measures the player's movement and runs the current state: Shake picks a target and enters
 * Shaking, which passes to ShakingBack, which calls Shake again. The states share one timer, reset
 * at each hand-over.
 */
#include "player/camera_shaker.h"

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

using engine::Vector3;

namespace {
constexpr float kMaxOffset = 0.1f;
}

KV_REGISTER(CameraShaker) {
    t.Field("shakeMultiplier", &CameraShaker::shakeMultiplier).Field("shakeTime", &CameraShaker::shakeTime);
    KV_STATE(CameraShaker, Wait);
    KV_STATE(CameraShaker, Shaking);
    KV_STATE(CameraShaker, ShakingBack);
}

void CameraShaker::Start() {
    currentAction.Set(this, &CameraShaker::Wait);
    // Every swing starts from and returns to this pose, so rotations set elsewhere later are
    // overwritten.
    defaultRotation = transform()->localRotation();
    lastShakeTimer = Timer();
    player = LevelControl::player;
    KV_WARN_IF(!player, "CameraShaker on '{}' found no player", gameObject()->name());
    if (auto* p = player.TryGet()) lastPos = p->transform()->position();
    // Velocity is still 0, so the first swing has the rest pose as its target and shows no
    // movement.
    Shake();
}

void CameraShaker::Update() {
    if (auto* p = player.TryGet()) {
        Vector3 here = p->transform()->position();
        velocity = glm::length(here - lastPos);
        lastPos = here;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::L)) Shake();
    currentAction();
}

void CameraShaker::Shake() {
    Vector3 e = engine::EulerAngles(defaultRotation);
    float u = engine::Random::Range(-kMaxOffset, kMaxOffset);
    // A step of 0.05 with a multiplier of 1 shifts the pitch by at most 0.005 either way. The step
    // is sampled here only, so a change of pace shows in the next swing.
    qRot = engine::Euler(e.x + u * shakeMultiplier * velocity, e.y, e.z);
    lastShakeTimer.Reset();
    currentAction.Set(this, &CameraShaker::Shaking);
}

void CameraShaker::Shaking() {
    float s = lastShakeTimer.Seconds();
    // Also keeps the division below from running when shakeTime is zero.
    if (s < shakeTime) {
        transform()->SetLocalRotation(engine::Lerp(defaultRotation, qRot, s / shakeTime));
        return;
    }
    lastShakeTimer.Reset();
    currentAction.Set(this, &CameraShaker::ShakingBack);
}

void CameraShaker::ShakingBack() {
    float s = lastShakeTimer.Seconds();
    if (s >= shakeTime) {
        Shake();
        return;
    }
    transform()->SetLocalRotation(engine::Lerp(qRot, defaultRotation, s / shakeTime));
}

}  // namespace korvane
