/*
 * Drives the player's body animation by blending named clips on numbered layers. Each Update takes
 * the horizontal velocity and runs the routine held in currentAnimation, which weights the
 * locomotion clips by speed and direction. Weapon clips arrive through ReplaceAnimations and
 * one-shot clips through the Animate calls, on layers above the locomotion. LateUpdate then turns
 * the spine towards the camera, on top of the pose the clips produced. The routines use the
 * animation component unchecked and rely on Update to have tested it.
 */
#include "player/animation_controller.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/field_codec.h"
#include "player/motor_motion_input.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "player/sound_manager.h"

namespace korvane {

using engine::AnimationBlendMode;
using engine::Name;
using engine::Quaternion;
using engine::Vector3;
using engine::WrapMode;
namespace c = clips;

namespace {
// The comparisons are strict, so a speed of exactly 2 is still a walk and exactly 0.1 is standing.
constexpr float kRunAbove = 2;
constexpr float kWalkAbove = 0.1f;
constexpr float kAimedWalkAbove = 0.2f;
constexpr float kSpineTurnRate = 4;  // a quarter second from one end to the other
// Above every other layer set here, including the hit reaction on 99.
constexpr int kActionLayer = 100;
}  // namespace

// The step curve is designer data; everything else is found on the player.
KV_REGISTER(AnimationController) {
    t.Field("stepSoundSync", &AnimationController::stepSoundSync)
        .Field("spineInfluence", &AnimationController::spineInfluence);
    KV_STATE(AnimationController, Free);
    KV_STATE(AnimationController, SideWalks);
    KV_STATE(AnimationController, NonTriggerWalks);
}

void AnimationController::Awake() {
    // Set before anything that can return early, so there is a routine to call from the start.
    currentAnimation.Set(this, &AnimationController::Free);
    soundManager = GetComponent<SoundManager>();
    charCont = GetComponent<engine::CharacterController>();
    state = GetComponent<PlayerStateMachine>();
    motionInput = GetComponent<MotorMotionInput>();
    thisAnimation = GetComponent<engine::Animation>();
    chest = transform()->Find("metarig/Hips/Spine/Spine1/Spine2");
    neck = transform()->Find("metarig/Hips/Spine/Spine1/Spine2/Neck");
    if (auto* c = chest.TryGet()) {
        shoulderL = c->Find("LeftShoulder");
        shoulderR = c->Find("RightShoulder");
    }
    spine = transform()->Find("metarig/Hips/Spine/Spine1");
    // A missing bone is only a warning: each mask below is skipped when its bone is absent, and
    // that clip then goes unmasked.
    KV_WARN_IF(!chest || !neck || !spine || !shoulderL || !shoulderR, "the player '{}' lacks some of its bones",
               gameObject()->name());
    if (auto* controller = charCont.TryGet()) horizontalVelocity = controller->velocity();
    auto* anim = thisAnimation.TryGet();
    KV_FAIL_IF(anim == nullptr, , "the player '{}' has no animation", gameObject()->name());
    // The body clips leave gaps on purpose: ReplaceAnimations puts the weapon's stay on 1, run on
    // 3 and walk on 5, each directly above its body counterpart on 0, 2 and 4.
    anim->State(c::kDefaultStay).SetLayer(0);
    anim->State(c::kDefaultRun).SetLayer(2);
    anim->State(c::kDefaultWalk).SetLayer(4);
    anim->State(c::kBackwards).SetLayer(4);
    anim->State(c::kStrafe).SetLayer(4);
    anim->State(c::kPickUp).SetLayer(11);
    auto& getHit = anim->State(c::kGetHit);
    getHit.SetLayer(99);
    // Additive, so the flinch is added to the current pose instead of replacing it, and the mask
    // keeps it to the spine and above.
    getHit.SetBlendMode(AnimationBlendMode::Additive);
    getHit.SetWrapMode(WrapMode::Once);
    if (auto* s = spine.TryGet()) getHit.AddMixingTransform(s);
    anim->State(c::kTiltRight).SetBlendMode(AnimationBlendMode::Additive);
    anim->State(c::kTiltLeft).SetBlendMode(AnimationBlendMode::Additive);
    auto& aimGrenade = anim->State(c::kAimGrenade);
    aimGrenade.SetLayer(10);
    if (auto* s = spine.TryGet()) aimGrenade.AddMixingTransform(s);
    anim->State(c::kThrowGrenade).SetLayer(11);
    auto& heal = anim->State(c::kHealthpackInj);
    heal.SetLayer(30);
    if (auto* ch = chest.TryGet()) heal.AddMixingTransform(ch);
    anim->State(c::kFalling).SetLayer(31);
    anim->State(c::kFallEnd).SetLayer(32);
    anim->State(c::kFallingToDeath).SetLayer(33);
    anim->Play(c::kDefaultStay);
}

void AnimationController::Update() {
    if (auto* controller = charCont.TryGet()) {
        Vector3 v = controller->velocity();
        // The vertical part is dropped, so falling or jumping doesn't count as walking speed.
        horizontalVelocity = Vector3(v.x, 0, v.z);
    }
    if (thisAnimation) currentAnimation();
}

// Registers the clip under its own name and points the slot at it. The slot's old name is lost
// here, so a caller that wants the previous clip faded out must do so first. The returned state
// lets the caller add masks.
engine::AnimationState& AnimationController::Add(engine::AnimationClip* clip, ClipName& slot, int layer) {
    slot.name = Name(clip->name());
    slot.set = true;
    thisAnimation->AddClip(clip, slot.name);
    auto& s = thisAnimation->State(slot.name);
    s.SetLayer(layer);
    return s;
}

// An unset slot has no state to address, so a weapon lacking this clip is simply passed over.
void AnimationController::BlendIf(const ClipName& clip, float weight, float fade) {
    if (clip.set) thisAnimation->Blend(clip.name, weight, fade);
}

void AnimationController::SetSpeedIf(const ClipName& clip, float speed) {
    if (clip.set) thisAnimation->State(clip.name).SetSpeed(speed);
}

// The delay between steps comes from the designer's curve; the volume grows with speed, for
// example 0.5 at speed 3 and 1 at speed 6.
void AnimationController::PaceSteps(float speed) {
    auto* sounds = soundManager.TryGet();
    if (sounds == nullptr) return;
    sounds->autoplaySteps = true;
    sounds->stepDelay = stepSoundSync.Evaluate(speed);
    sounds->volumeChange = speed / 6;
}

void AnimationController::Free() {
    auto* anim = thisAnimation.TryGet();
    float s = glm::length(horizontalVelocity);
    // The aimed routines may have left these two clips weighted, so they are faded out whichever
    // gait follows.
    anim->Blend(c::kBackwards, 0, 0.2f);
    anim->Blend(c::kStrafe, 0, 0.2f);
    if (aimAnimation) BlendIf(aimName_, 0, 0.2f);
    if (s > kRunAbove) {
        anim->State(c::kDefaultRun).SetSpeed(s / 6);
        SetSpeedIf(runName_, s / 6);
        anim->Blend(c::kDefaultWalk, 0, 0.2f);
        BlendIf(walkName_, 0, 0.2f);
        // The body's run gains weight faster than the weapon's: at speed 3 the body gets 0.75 and
        // the weapon 0.5, while both play at rate 0.5.
        anim->Blend(c::kDefaultRun, s * 0.25f, 0.2f);
        BlendIf(runName_, s / 6, 0.2f);
        PaceSteps(s);
    } else if (s > kWalkAbove) {
        // The two walk clips have different stride rates: at speed 1.5 the body plays at 1.35 and
        // the weapon at 0.75.
        anim->State(c::kDefaultWalk).SetSpeed(s * 0.9f);
        SetSpeedIf(walkName_, s * 0.5f);
        anim->Blend(c::kDefaultWalk, 1, 0.2f);
        BlendIf(walkName_, 1, 0.2f);
        anim->Blend(c::kDefaultRun, 0, 0.2f);
        BlendIf(runName_, 0, 0.2f);
        PaceSteps(s);
    } else {
        if (auto* sounds = soundManager.TryGet()) sounds->autoplaySteps = false;
        anim->Blend(c::kDefaultRun, 0, 0.2f);
        BlendIf(runName_, 0, 0.2f);
        anim->Blend(c::kDefaultWalk, 0, 0.2f);
        BlendIf(walkName_, 0, 0.2f);
        anim->CrossFade(c::kDefaultStay, 0.2f);
    }
}

// Both angles are unsigned, 0 to 180 degrees, so the one to forward can't tell left from right;
// the one to the right axis settles that.
void AnimationController::WalkDirections(float& f, float& r) const {
    // Angle() reads 0 for a zero vector, as the routines expect.
    f = engine::Angle(horizontalVelocity, transform()->forward());
    r = engine::Angle(horizontalVelocity, transform()->right());
}

// One clip serves both sides, played backwards for the left. At speed 0.6, moving right (r = 0)
// gives rate 0.5 and moving left (r = 180) gives -0.5. Between 50 and 110 the motion is mostly
// along the facing, and the strafe fades out.
void AnimationController::Strafe(float s, float r) {
    auto* anim = thisAnimation.TryGet();
    if (r < 50) {
        anim->Blend(c::kStrafe, 1, 0.3f);
        anim->State(c::kStrafe).SetSpeed(s / 1.2f);
    } else if (r > 110) {
        anim->Blend(c::kStrafe, 1, 0.3f);
        anim->State(c::kStrafe).SetSpeed(-s / 1.2f);
    } else {
        anim->Blend(c::kStrafe, 0, 0.3f);
    }
}

// Forward and strafe are chosen independently and can overlap. Straight ahead (f = 0, r = 90)
// plays only the forward clip, 60 degrees to the right (f = 60, r = 30) only the strafe, and 44
// degrees to the right (f = 44, r = 46) both.
bool AnimationController::AimedWalk(Name forwardClip, float s) {
    auto* anim = thisAnimation.TryGet();
    if (s <= kAimedWalkAbove) {
        anim->Blend(forwardClip, 0, 0.2f);
        anim->Blend(c::kBackwards, 0, 0.2f);
        anim->Blend(c::kStrafe, 0, 0.2f);
        return false;
    }
    float f = 0, r = 0;
    WalkDirections(f, r);
    if (f < 45) {
        anim->CrossFade(forwardClip, 0.3f);
    } else if (f > 120) {
        anim->CrossFade(c::kBackwards, 0.3f);
    } else {
        anim->Blend(forwardClip, 0, 0.3f);
        anim->Blend(c::kBackwards, 0, 0.3f);
    }
    Strafe(s, r);
    return true;
}

// Aimed walking with the walk clip as the forward one; automatic step sounds are off and the run
// is faded out. Playback rates are set only when AimedWalk reports movement.
void AnimationController::SideWalks() {
    auto* anim = thisAnimation.TryGet();
    float s = glm::length(horizontalVelocity);
    if (auto* sounds = soundManager.TryGet()) sounds->autoplaySteps = false;
    anim->Blend(c::kDefaultRun, 0, 0.2f);
    if (!AimedWalk(c::kDefaultWalk, s)) return;
    anim->State(c::kDefaultWalk).SetSpeed(s);
    anim->State(c::kBackwards).SetSpeed(s);
}

bool AnimationController::AimPoseInCloseCamera() const {
    auto* machine = state.TryGet();
    return aimAnimation != nullptr && machine != nullptr && machine->cameraIsLocked;
}

// Uses the run clip for forward motion, so its rate is speed / 6 as in Free, while the backwards
// clip takes the speed itself. The aim pose is held at full weight as long as the camera is
// locked.
void AnimationController::NonTriggerWalks() {
    auto* anim = thisAnimation.TryGet();
    if (AimPoseInCloseCamera()) BlendIf(aimName_, 1, 0.3f);
    float s = glm::length(horizontalVelocity);
    if (!AimedWalk(c::kDefaultRun, s)) return;
    anim->State(c::kDefaultRun).SetSpeed(s / 6);
    anim->State(c::kBackwards).SetSpeed(s);
}

void AnimationController::LateUpdate() {
    auto* s = spine.TryGet();
    auto* rig = motionInput.TryGet();
    if (s != nullptr && rig != nullptr) {
        // The quarter turn about z is applied before the blend and undone after it. At influence 0
        // the spine therefore gets back exactly the rotation its clips gave it.
        spineAniRotation = s->rotation() * engine::Euler(0, 0, 90);
        float dt = engine::Time::deltaTime();
        bool towardsCamera = rig->zoomed || rig->fpsMode;
        // Moves by 4 per second towards either end: a 0.02 s frame takes 0.5 to 0.58 while zoomed
        // or in first person, and to 0.42 otherwise. The clamp keeps the blend between the two
        // rotations.
        spineInfluence =
            std::clamp(spineInfluence + (towardsCamera ? kSpineTurnRate : -kSpineTurnRate) * dt, 0.0f, 1.0f);
        if (auto* holder = MotorMotionInput::cameraHolder.TryGet()) {
            Quaternion aim = holder->rotation() * engine::Euler(-20, 20, 0);
            s->SetRotation(engine::Lerp(spineAniRotation, aim, spineInfluence) * engine::Euler(0, 0, -90));
        }
    }
    // Called after the spine is turned, so whatever it reads from the bones is this frame's final
    // pose.
    if (rig != nullptr) rig->FPSCameraMovement();
    if (shrinkNeck) {
        // Zero scale collapses the neck together with the bones below it.
        if (auto* n = neck.TryGet()) n->SetLocalScale(Vector3(0.0f));
    }
}

// Swaps in a weapon's clips. A null argument leaves that slot's current clip in place, and a clip
// that differs from the stored stay, walk or run has its predecessor faded out before Add
// overwrites the name.
void AnimationController::ReplaceAnimations(engine::AnimationClip* stay, engine::AnimationClip* walk,
                                            engine::AnimationClip* run, engine::AnimationClip* aim,
                                            engine::AnimationClip* shoot, engine::AnimationClip* reload) {
    auto* anim = thisAnimation.TryGet();
    KV_FAIL_IF(anim == nullptr, , "ReplaceAnimations without the player's animation");
    // Must come before the aim slot is refilled, because aimName_ still names the outgoing
    // weapon's pose here.
    if (AimPoseInCloseCamera()) BlendIf(aimName_, 0, 0);
    if (stay) {
        if (stay != weaponStayAnimation) {
            if (weaponStayAnimation) BlendIf(stayName_, 0, 0.2f);
            Add(stay, stayName_, 1);
            weaponStayAnimation = stay;
        }
        if (auto* ch = chest.TryGet()) anim->State(stayName_.name).AddMixingTransform(ch);
        anim->CrossFade(stayName_.name, 0.2f);
    }
    if (walk && walk != weaponWalkAnimation) {
        if (weaponWalkAnimation) BlendIf(walkName_, 0, 0.2f);
        auto& s = Add(walk, walkName_, 5);
        weaponWalkAnimation = walk;
        // Masked to the two shoulders, so the arms follow the weapon while the body's walk clip
        // keeps the rest.
        if (auto* r = shoulderR.TryGet()) s.AddMixingTransform(r);
        if (auto* l = shoulderL.TryGet()) s.AddMixingTransform(l);
    }
    if (run) {
        if (run != weaponRunAnimation) {
            if (weaponRunAnimation) BlendIf(runName_, 0, 0.2f);
            Add(run, runName_, 3);
            weaponRunAnimation = run;
        }
        auto& s = anim->State(runName_.name);
        if (auto* r = shoulderR.TryGet()) s.AddMixingTransform(r);
        if (auto* l = shoulderL.TryGet()) s.AddMixingTransform(l);
    }
    if (aim && aim != aimAnimation) {
        // Aim, shoot and reload stack on layers 10, 11 and 12, all masked from the chest up, so
        // the legs keep their locomotion.
        auto& s = Add(aim, aimName_, 10);
        aimAnimation = aim;
        if (auto* ch = chest.TryGet()) s.AddMixingTransform(ch);
    }
    if (shoot && shoot != shootAnimation) {
        auto& s = Add(shoot, shootName_, 11);
        shootAnimation = shoot;
        if (auto* ch = chest.TryGet()) s.AddMixingTransform(ch);
    }
    if (reload) {
        auto& s = Add(reload, reloadName_, 12);
        reloadAnimation = reload;
        if (auto* ch = chest.TryGet()) s.AddMixingTransform(ch);
    }
    if (AimPoseInCloseCamera()) BlendIf(aimName_, 0, 0);
}

void AnimationController::AnimateFire() {
    if (shootAnimation) thisAnimation->CrossFade(shootName_.name, 0);
}

void AnimationController::AnimateReloading() {
    if (!reloadAnimation) return;
    // Rewound first, so a repeated reload starts from the beginning and not from where the last
    // one stopped.
    thisAnimation->State(reloadName_.name).SetTime(0);
    thisAnimation->CrossFade(reloadName_.name, 0.2f);
}

void AnimationController::EndReloading() { BlendIf(reloadName_, 0, 0.1f); }

void AnimationController::AnimatePickUp() {
    thisAnimation->State(c::kPickUp).SetTime(0);
    thisAnimation->CrossFade(c::kPickUp, 0.2f);
}

void AnimationController::EndPickUp() { thisAnimation->Blend(c::kPickUp, 0, 0.2f); }

// Plays the clip that SetFrontStabAnimation last stored under this name; the stab target's clip
// has to be set before the attack.
void AnimationController::AnimateFrontMeleeAttack() {
    thisAnimation->State(c::kFrontStab).SetTime(0);
    thisAnimation->CrossFade(c::kFrontStab, 0.2f);
}

void AnimationController::AnimateBackMeleeAttack() {
    thisAnimation->State(c::kBackStab).SetTime(0);
    thisAnimation->CrossFade(c::kBackStab, 0.2f);
}

void AnimationController::AnimateAction(engine::AnimationClip* ani) { AnimateAction(ani, 0.2f); }

void AnimationController::AnimateAction(engine::AnimationClip* ani, float fadeTime) {
    KV_FAIL_IF(ani == nullptr, , "an external action without a clip");
    // The state is keyed by the clip's own name, so different action clips need different names.
    Name name(ani->name());
    thisAnimation->AddClip(ani, name);
    thisAnimation->State(name).SetLayer(kActionLayer);
    thisAnimation->CrossFade(name, fadeTime);
}

void AnimationController::AnimateGettingHit() {
    // No flinch during the aimed side walk, so the hit doesn't disturb the pose.
    if (currentAnimation == &AnimationController::SideWalks) return;
    thisAnimation->Blend(c::kGetHit, 1, 0.1f);
}

void AnimationController::AnimateGrenadeAim() { thisAnimation->CrossFade(c::kAimGrenade, 0.2f); }

void AnimationController::AnimateGrenadeThrow() {
    // The aim is cut with no fade, and the throw starts at full weight from its first frame in the
    // same call.
    thisAnimation->Blend(c::kAimGrenade, 0, 0);
    thisAnimation->State(c::kThrowGrenade).SetTime(0);
    thisAnimation->CrossFade(c::kThrowGrenade, 0);
}

// The clip is registered twice: under its own name on layer 50 as the pick-up, and as the hold on
// layer 49, masked from the chest. Both start together, so when SetOnlyHoldAnimation fades the
// upper one, the hold is already running beneath it.
void AnimationController::SetPickUpAnimation(engine::AnimationClip* aniclip) {
    KV_FAIL_IF(aniclip == nullptr, , "a carried object without a pick-up clip");
    Add(aniclip, pickUpName_, 50);
    pickUpAnimation = aniclip;
    thisAnimation->AddClip(aniclip, c::kHold);
    auto& hold = thisAnimation->State(c::kHold);
    hold.SetLayer(49);
    if (auto* ch = chest.TryGet()) hold.AddMixingTransform(ch);
    thisAnimation->CrossFade(pickUpName_.name, 0);
    thisAnimation->CrossFade(c::kHold, 0);
}

void AnimationController::SetBackStabAnimation(engine::AnimationClip* stabAni) {
    KV_FAIL_IF(stabAni == nullptr, , "a stab target without a back-stab clip");
    thisAnimation->AddClip(stabAni, c::kBackStab);
    thisAnimation->State(c::kBackStab).SetLayer(10);
}

void AnimationController::SetFrontStabAnimation(engine::AnimationClip* stabAni) {
    KV_FAIL_IF(stabAni == nullptr, , "a stab target without a front-stab clip");
    thisAnimation->AddClip(stabAni, c::kFrontStab);
    thisAnimation->State(c::kFrontStab).SetLayer(10);
}

void AnimationController::SetOnlyHoldAnimation() { BlendIf(pickUpName_, 0, 0.3f); }

void AnimationController::BlendOutHoldAnimation() {
    if (pickUpName_.set) {
        auto& pick = thisAnimation->State(pickUpName_.name);
        // Disabled and rewound at once instead of faded, so the next pick-up begins at its first
        // frame.
        pick.SetEnabled(false);
        pick.SetNormalizedTime(0);
    }
    thisAnimation->Blend(c::kHold, 0, 0);
    BlendIf(putDownName_, 0, 0.2f);
}

void AnimationController::PutDownAnimation(engine::AnimationClip* aniclip) {
    KV_FAIL_IF(aniclip == nullptr, , "a put-down without a clip");
    // One layer above the pick-up on 50 and two above the hold on 49, so it covers both until
    // BlendOutHoldAnimation removes all three.
    Add(aniclip, putDownName_, 51);
    putDownAnimation = aniclip;
    thisAnimation->CrossFade(putDownName_.name, 0.1f);
}

void AnimationController::HealAnimation() { thisAnimation->CrossFade(c::kHealthpackInj, 0.2f); }

void AnimationController::StartFalling() { thisAnimation->CrossFade(c::kFalling, 0.1f); }

void AnimationController::StartFallingToDeath() { thisAnimation->CrossFade(c::kFallingToDeath, 1); }

// The landing clip sits one layer above the fall, and both fades take 0.1 s, so the one replaces
// the other without a gap.
void AnimationController::StopFalling() {
    thisAnimation->Blend(c::kFalling, 0, 0.1f);
    thisAnimation->CrossFade(c::kFallEnd, 0.1f);
}

}  // namespace korvane
