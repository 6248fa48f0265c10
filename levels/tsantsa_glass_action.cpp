/*
 * Plays one scripted encounter. Entry moves the camera, closes the volume, remembers who came in
 * and starts the shot clip, with LoopAni invoked after that clip's length. The messages registered
 * below drive the rest: StartHeadTargeting turns the remembered transform into headTarget, and
 * ReleaseHeadTarget clears it. While headTarget is set, LateUpdate steers the head bone, carrying
 * lastHeadRotation from frame to frame.
 */
#include "levels/tsantsa_glass_action.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/sprite.h"
#include "interface/note_helper.h"
#include "player/player_state_machine.h"

namespace korvane {

namespace {
const engine::Name kShotClip{"GlassShotDup"};
const engine::Name kLoopClip{"GlassLoop"};
}  // namespace

KV_REGISTER(TsantsaGlassAction) {
    t.Field("head", &TsantsaGlassAction::head)
        .Field("tempTarget", &TsantsaGlassAction::tempTarget)
        .Field("headTarget", &TsantsaGlassAction::headTarget)
        .Field("thisCollider", &TsantsaGlassAction::thisCollider)
        .Field("ani", &TsantsaGlassAction::ani)
        .Field("firstMessage", &TsantsaGlassAction::firstMessage)
        .Field("messagePic", &TsantsaGlassAction::messagePic)
        .Field("secondMessage", &TsantsaGlassAction::secondMessage)
        .Field("destinationObj", &TsantsaGlassAction::destinationObj)
        .Field("moveTime", &TsantsaGlassAction::moveTime)
        .Field("holdTime", &TsantsaGlassAction::holdTime)
        .Method(kLoopAni, &TsantsaGlassAction::LoopAni)
        .Method(kStartHeadTargeting, &TsantsaGlassAction::StartHeadTargeting)
        .Method(kReleaseHeadTarget, &TsantsaGlassAction::ReleaseHeadTarget)
        .Method(kGoduck, &TsantsaGlassAction::Goduck)
        .Method(kDamn, &TsantsaGlassAction::Damn);
}

void TsantsaGlassAction::OnTriggerEnter(engine::Collider* other) {
    PlayerStateMachine::MoveCameraTo(destinationObj.TryGet(), moveTime, holdTime);
    if (auto* collider = thisCollider.TryGet()) collider->SetEnabled(false);
    // Only remembered here; the head stays with its animation until StartHeadTargeting passes this
    // on.
    tempTarget = other ? other->transform() : nullptr;
    engine::Animation* clips = ani.TryGet();
    KV_FAIL_IF(!clips, , "TsantsaGlassAction {} has no animation", name());
    clips->CrossFade(kShotClip, kFade);
    const engine::AnimationState* shot = clips->GetState(kShotClip);
    // The delay runs from the start of the cross-fade, so the loop begins to fade in as the shot
    // clip runs out. If the clip has no state the delay is 0.
    Invoke(kLoopAni, shot ? shot->length() : 0.0f);
}

void TsantsaGlassAction::LoopAni() {
    if (auto* clips = ani.TryGet()) clips->CrossFade(kLoopClip, kFade);
}

void TsantsaGlassAction::StartHeadTargeting() { HeadStartPointTo(tempTarget.TryGet()); }

void TsantsaGlassAction::HeadStartPointTo(engine::Transform* target) {
    headTarget = target;
    // Seeds the smoothing with the bone's present pose, so the first step does not start from
    // identity or from a rotation left by an earlier target.
    if (auto* bone = head.TryGet()) lastHeadRotation = bone->rotation();
}

void TsantsaGlassAction::ReleaseHeadTarget() { headTarget = nullptr; }

void TsantsaGlassAction::LateUpdate() {
    engine::Transform* target = headTarget.TryGet();
    engine::Transform* bone = head.TryGet();
    if (!target || !bone) return;
    const engine::Vector3 forward = transform()->forward();
    const engine::Vector3 toTarget = target->position() - bone->position();
    // A zero-length vector has no direction to measure, as when the target sits exactly on the
    // bone. The angle is then taken as 0, which counts as within reach.
    const bool degenerate = engine::Magnitude(forward) * engine::Magnitude(toTarget) < 1e-15f;
    headAngle = degenerate ? 0.0f : engine::Angle(forward, toTarget);
    const float dt = engine::Time::deltaTime();
    // The default goal is the pose the bone already has this frame, so a target at 70 degrees or
    // more lets the head ease back at half the follow rate.
    engine::Quaternion wanted = bone->rotation();
    float rate = kReleaseRate;
    if (headAngle < kMaxHeadAngle) {
        const engine::Vector3 aim = target->position() + engine::Vector3(0, kTargetHeight, 0) - bone->position();
        // Aims 1.6 above the target's position, then adds a quarter turn about the line of sight
        // to suit the bone's axes.
        wanted = engine::LookRotation(aim) * engine::Euler(0, 0, -90);
        rate = kFollowRate;
    }
    // Blends from last frame's result. At a frame time of 0.02 s the follow rate covers 20 * 0.02
    // = 0.4 of the way; at 0.1 s the product is 2, and the clamp stops it at the goal.
    bone->SetRotation(engine::Lerp(lastHeadRotation, wanted, std::clamp(rate * dt, 0.0f, 1.0f)));
    lastHeadRotation = bone->rotation();
}

void TsantsaGlassAction::Goduck() { NoteHelper::AddMMS(firstMessage, messagePic); }

void TsantsaGlassAction::Damn() { NoteHelper::AddSMS(secondMessage); }

}  // namespace korvane
