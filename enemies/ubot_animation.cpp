/*
 * Blends the soldier's pose from one clip player in two stages per frame. Update copies the
 * agent's velocity and runs whichever mode currentAnimation holds, Free or Aimed; LateUpdate then
 * overrides the head bone on top of the clips. One-shot clips are cross-faded on higher layers at
 * a caller's request and leave the mode alone, except ReviveAnimations, which puts it back to
 * Free. Set-up has to come first, because clips are registered on the player it finds. Both modes
 * measure turning against the shared lastEulerAnglesY and must store the new yaw before they end.
 */
#include "enemies/ubot_animation.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "player/sound_manager.h"

namespace korvane {

namespace {
const engine::Name kStay{"Stay"};
const engine::Name kWalk{"Walk"};
const engine::Name kRun{"Run"};
const engine::Name kTurnARight{"TurnARight"};
const engine::Name kTurnALeft{"TurnALeft"};
const engine::Name kRunToStop{"RunToStop"};
const engine::Name kAim{"Aim"};
const engine::Name kShoot{"Shoot"};
const engine::Name kReload{"Reload"};
const engine::Name kBackStab{"BackStab"};
const engine::Name kFrontStab{"FrontStab"};
const engine::Name kGetHit0{"GetHit0"};
const engine::Name kGetHit1{"GetHit1"};
const engine::Name kTurn{"Turn"};
const engine::Name kStrafe{"Strafe"};
const engine::Name kTiltLeft{"TiltLeft"};
const engine::Name kTiltRight{"TiltRight"};
const engine::Name kHearSound{"HearSound"};

// Playback rate of "Aim": at 0.7 a clip of 1 s takes about 1.43 s to play.
constexpr float kAimSpeed = 0.7f;
constexpr float kRestSpeed = 0.1f;     // m/s: below it the soldier stands
// Straight ahead and straight back both lie 90 degrees from the right, so the band from 50 to 110
// plays no strafe. It is wider toward the right (40 degrees) than toward the left (20).
constexpr float kRightSide = 50;       // degrees from the right: moving right
constexpr float kLeftSide = 110;       // beyond: moving left
constexpr float kHeadLimit = 70;       // degrees off the facing the head follows
constexpr float kHeadAbove = 1.6f;     // m above the target's base
constexpr float kHeadFollowRate = 20;  // per second
constexpr float kHeadReturnRate = 10;
constexpr float kStepVolumeSpeed = 6;  // m/s of full step volume
constexpr float kParallel = 1e-15f;

const char* const kSpinePath = "metarig/hips/spine";
const char* const kHeadPath = "metarig/hips/spine/chest/neck/head";
const char* const kLeftLegPath = "metarig/hips/thigh_L";
const char* const kRightLegPath = "metarig/hips/thigh_R";

// The unsigned angle, 0 for a vector too short to have a direction.
float AngleOrZero(const engine::Vector3& a, const engine::Vector3& b) {
    // The product of both lengths is tested, so one zero vector is enough to give 0. A standing
    // soldier has zero velocity and takes this path every frame.
    if (engine::Magnitude(a) * engine::Magnitude(b) < kParallel) return 0;
    return engine::Angle(a, b);
}
}  // namespace

KV_REGISTER(UbotAnimation) {
    t.Field("additiveReload", &UbotAnimation::additiveReload)
        .Field("spine", &UbotAnimation::spine)
        .Field("lLeg", &UbotAnimation::lLeg)
        .Field("rLeg", &UbotAnimation::rLeg)
        .Field("head", &UbotAnimation::head)
        .Field("stepSoundSync", &UbotAnimation::stepSoundSync)
        .Field("standartAnimations", &UbotAnimation::standartAnimations);
    KV_STATE(UbotAnimation, Free);
    KV_STATE(UbotAnimation, Aimed);
}

// Gives the delegate a target from construction on, so Update has a mode to call even before
// Start.
UbotAnimation::UbotAnimation() { currentAnimation.Set(this, &UbotAnimation::Free); }

// --- set-up ------------------------------------------------------------------

void UbotAnimation::ManualSetup() {
    thisAnimation = GetComponent<engine::Animation>();
    soundManager = GetComponent<SoundManager>();
    engine::Transform* self = transform();
    // A rig without one of these bones animates it whole and skips the head look.
    auto fill = [&](engine::Ref<engine::Transform>& bone, const char* path) {
        // A bone that is already assigned is kept; the path is only a fallback for an empty one.
        if (!bone) bone = self->Find(path);
    };
    fill(spine, kSpinePath);
    fill(head, kHeadPath);
    fill(lLeg, kLeftLegPath);
    fill(rLeg, kRightLegPath);
    // Has to come last: it needs the player, and it reads the spine and leg bones to limit clips
    // to parts of the body.
    AssignAnimations();
}

// Same set-up without the bone search: bones left empty stay empty, so the clips that would be
// limited to them are not.
void UbotAnimation::ManualSetupLegacy() {
    thisAnimation = GetComponent<engine::Animation>();
    soundManager = GetComponent<SoundManager>();
    AssignAnimations();
}

// Puts the mode back to Free whatever was set before. Until the agent is found here,
// horizontalVelocity stays zero and Free treats the soldier as standing.
void UbotAnimation::Start() {
    currentAnimation.Set(this, &UbotAnimation::Free);
    navigate = GetComponent<engine::NavMeshAgent>();
}

engine::Animation* UbotAnimation::Player() {
    engine::Animation* anim = thisAnimation.TryGet();
    // Before the soldier's set-up there is nothing to play yet, and nothing wrong.
    if (anim == nullptr && !missingPlayerLogged_ && GetComponent<engine::Animation>() == nullptr) {
        missingPlayerLogged_ = true;
        engine::Log::Error(fmt::format("'{}' has no Animation: the soldier moves without clips", gameObject()->name()));
    }
    return anim;
}

void UbotAnimation::Register(engine::AnimationClip* clip, engine::Name state, int layer) {
    // Without its clip a state stays unregistered: every call on it is then a
    // no-op and its length 0, so the soldier carries on without it.
    if (clip == nullptr) return;
    // AssignAnimations has already made sure of the player before it calls this, so it is used
    // without a test. The clip goes in before the layer is set, as the state exists only through
    // its clip.
    engine::Animation* anim = thisAnimation.TryGet();
    anim->AddClip(clip, state);
    anim->State(state).SetLayer(layer);
}

// Also runs on revival, so it must bear being repeated on a player that already has these states.
// The layers rank the clips: idle and tilts at 0, locomotion from 1 to 4, then hearing, aiming,
// shooting, reloading and hits, with the stabs highest at 20.
void UbotAnimation::AssignAnimations() {
    engine::Animation* anim = Player();
    if (anim == nullptr) return;
    const StandartUbotAnimations& a = standartAnimations;
    Register(a.stay, kStay, 0);
    Register(a.walk, kWalk, 1);
    Register(a.run, kRun, 2);
    Register(a.turnAroundRight, kTurnARight, 1);
    Register(a.turnAroundLeft, kTurnALeft, 1);
    Register(a.runToStop, kRunToStop, 4);
    Register(a.aim, kAim, 12);
    anim->State(kAim).SetSpeed(kAimSpeed);
    Register(a.shoot, kShoot, 13);
    Register(a.reload, kReload, 14);
    anim->State(kReload).SetWrapMode(engine::WrapMode::Once);
    // Limited to the spine and what hangs from it, the reload leaves the legs free to keep
    // walking.
    if (additiveReload && spine) anim->State(kReload).AddMixingTransform(spine.TryGet());
    Register(a.backStab, kBackStab, 20);
    Register(a.frontStab, kFrontStab, 20);
    Register(a.getHit01, kGetHit0, 15);
    Register(a.getHit02, kGetHit1, 15);
    Register(a.turn, kTurn, 14);
    Register(a.strafe, kStrafe, 3);
    // "Turn" shares layer 14 with "Reload", and "Strafe" lies above "Run". Held to the thighs,
    // they move the legs while the upper body keeps its own clip.
    for (engine::Name legs : {kTurn, kStrafe}) {
        if (lLeg) anim->State(legs).AddMixingTransform(lLeg.TryGet());
        if (rLeg) anim->State(legs).AddMixingTransform(rLeg.TryGet());
    }
    Register(a.tiltLeft, kTiltLeft, 0);
    Register(a.tiltRight, kTiltRight, 0);
    // Additive clips lean the pose beneath them instead of replacing it, so the tilts can share
    // layer 0 with "Stay".
    anim->State(kTiltLeft).SetBlendMode(engine::AnimationBlendMode::Additive);
    anim->State(kTiltRight).SetBlendMode(engine::AnimationBlendMode::Additive);
    Register(a.hearSound, kHearSound, 11);
    // The idle clip has to be running from here on: at rest Free only fades the locomotion clips
    // out and never starts "Stay" itself.
    anim->Play(kStay);
    // Without this baseline the first frame would take the whole heading for a turn: facing 90
    // degrees, Aimed would clamp 180 to a full tilt of 1.
    lastEulerAnglesY = Yaw();
}

// The state takes the clip's own name, so a caller plays it by that name and not by one of the
// fixed ones.
void UbotAnimation::AssignCustomAnimation(engine::AnimationClip* clip, int layer) {
    engine::Animation* anim = Player();
    if (anim == nullptr) return;
    if (clip == nullptr) {
        engine::Log::Error(fmt::format("'{}' was given no clip for layer {}", gameObject()->name(), layer));
        return;
    }
    anim->AddClip(clip);
    anim->State(engine::Name(clip->name())).SetLayer(layer);
}

void UbotAnimation::ReplaceAnimation(engine::AnimationClip* clip, engine::Name stateName) {
    engine::Animation* anim = Player();
    if (anim == nullptr) return;
    if (clip == nullptr) {
        engine::Log::Error(fmt::format("'{}' was given no clip for \"{}\"", gameObject()->name(), stateName.str()));
        return;
    }
    // Replacing a clip by itself would restart its state for nothing, so the call ends here.
    if (anim->GetClip(stateName) == clip) return;
    // The old clip is removed first to free the name for the new one. The new state then goes to
    // layer 2, that of "Run", whatever layer the old one had.
    anim->RemoveClip(stateName);
    anim->AddClip(clip, stateName);
    anim->State(stateName).SetLayer(2);
}

// --- head --------------------------------------------------------------------

void UbotAnimation::HeadStartPointTo(engine::Transform* target) {
    headTarget = target;
    // Starts the easing from the head's present pose and not from a rotation left by an earlier
    // target.
    if (auto* h = head.TryGet()) lastHeadRotation = h->rotation();
}

void UbotAnimation::ReleaseHeadTarget() { headTarget = nullptr; }

// Runs after the clips have posed the bones, so the head's rotation read here is the animated one
// and what is written here lasts for the frame.
void UbotAnimation::LateUpdate() {
    engine::Transform* target = headTarget.TryGet();
    engine::Transform* h = head.TryGet();
    if (target == nullptr || h == nullptr) return;
    const float dt = engine::Time::deltaTime();
    // Measured from the body's facing, not the head's, so the head's own turn can't change the
    // result.
    headAngle = AngleOrZero(target->position() - h->position(), transform()->forward());
    if (headAngle >= kHeadLimit) {
        // Eases back to the clip's pose. At 50 frames a second the step is 10 * 0.02 = 0.2 of the
        // rest; the cap at 1 stops a long frame from overshooting.
        h->SetRotation(engine::Lerp(lastHeadRotation, h->rotation(), std::min(1.0f, kHeadReturnRate * dt)));
    } else {
        const engine::Vector3 look = target->position() + engine::Vector3(0, kHeadAbove, 0) - h->position();
        // The head bone's own axes lie a quarter turn about z from the look.
        const engine::Quaternion aim = engine::LookRotation(look) * engine::AngleAxis(-90, engine::Vector3(0, 0, 1));
        h->SetRotation(engine::Lerp(lastHeadRotation, aim, std::min(1.0f, kHeadFollowRate * dt)));
    }
    // The clips overwrite the bone next frame, so the result is kept here; without it the easing
    // would start over from the clip's pose each time.
    lastHeadRotation = h->rotation();
}

// --- modes -------------------------------------------------------------------

float UbotAnimation::Yaw() const { return transform()->eulerAngles().y; }

void UbotAnimation::Update() {
    // Read before the mode runs, so Free blends by this frame's velocity. Without an agent the
    // last value stays.
    if (auto* agent = navigate.TryGet()) horizontalVelocity = agent->velocity();
    currentAnimation();
}

void UbotAnimation::Footsteps(bool on, float speed) {
    SoundManager* voice = soundManager.TryGet();
    if (voice == nullptr) return;
    // Switching off touches only this flag and leaves delay and volume as they were. Switched on,
    // a speed of 3 m/s gives volume 0.5.
    voice->autoplaySteps = on;
    if (!on) return;
    voice->stepDelay = stepSoundSync.Evaluate(speed);
    voice->volumeChange = speed / kStepVolumeSpeed;
}

// Sorts the speed into three bands. With walkSpeed 1, up to 0.1 m/s is standing, up to 1.1 walking
// and above that running.
void UbotAnimation::Free() {
    engine::Animation* anim = Player();
    if (anim == nullptr) return;
    const engine::Vector3 v = horizontalVelocity;
    const float speed = engine::Magnitude(v);
    const float side = AngleOrZero(v, transform()->right());
    // Fades out the leg turn that Aimed may have left blended in.
    if (anim->HasState(kTurn)) anim->Blend(kTurn, 0, 0.3f);
    // Strafing on the legs: forward to the right, backwards to the left.
    auto strafe = [&](float amount) {
        if (side < kRightSide) {
            anim->Blend(kStrafe, amount, 0.3f);
            anim->State(kStrafe).SetSpeed(amount);
        } else if (side > kLeftSide) {
            anim->Blend(kStrafe, amount, 0.3f);
            anim->State(kStrafe).SetSpeed(-amount);
        } else {
            anim->Blend(kStrafe, 0, 0.3f);
        }
    };
    if (speed > walkSpeed + kRestSpeed) {
        // With runSpeed 3, 2.25 m/s gives 0.75, used both as the clip's rate and its weight.
        // "Walk" is not touched here and keeps its last weight beneath.
        const float ratio = speed / runSpeed;
        strafe(ratio);
        anim->State(kRun).SetSpeed(ratio);
        anim->Blend(kRun, ratio, 0.2f);
        Footsteps(true, speed);
    } else if (speed <= kRestSpeed) {
        Footsteps(false, speed);
        anim->Blend(kRun, 0, 0.2f);
        anim->Blend(kWalk, 0, 0.2f);
        anim->Blend(kStrafe, 0, 0.2f);
    } else {
        strafe(speed);
        anim->State(kWalk).SetSpeed(speed / walkSpeed);
        anim->Blend(kWalk, 1, 0.2f);
        anim->Blend(kRun, 0, 0.2f);
        Footsteps(true, speed);
    }
    const float yaw = Yaw();
    // Leans with both speed and turn: at 3 m/s a yaw change of 0.5 degrees since the last frame
    // gives 0.5. The two tilt clips get the same amount with opposite signs.
    tilt = std::clamp(speed * (yaw - lastEulerAnglesY) / 3, -1.0f, 1.0f);
    anim->Blend(kTiltRight, -tilt, 0.3f);
    anim->Blend(kTiltLeft, tilt, 0.3f);
    lastEulerAnglesY = yaw;
}

void UbotAnimation::Aimed() {
    // Comes before the player test, so the steps fall silent even on a soldier without clips.
    Footsteps(false, 0);
    engine::Animation* anim = Player();
    if (anim == nullptr) return;
    anim->Blend(kTiltRight, 0, 0.1f);
    anim->Blend(kTiltLeft, 0, 0.1f);
    const float yaw = Yaw();
    tilt = std::clamp(2 * (yaw - lastEulerAnglesY), -1.0f, 1.0f);
    // The sign picks the direction the leg clip plays in, the size its weight. A yaw change of
    // 0.25 degrees gives tilt 0.5, so the clip runs at -0.25 with weight 0.5.
    anim->State(kTurn).SetSpeed(-0.5f * tilt);
    anim->Blend(kTurn, std::fabs(tilt), 0.2f);
    lastEulerAnglesY = yaw;
}

// --- one-shot reactions ------------------------------------------------------

void UbotAnimation::AnimateBackStab() {
    if (engine::Animation* anim = Player()) {
        // Rewound first, so a second stab starts from the clip's beginning and not from where the
        // last one ended.
        anim->Rewind(kBackStab);
        anim->CrossFade(kBackStab, 0.2f);
    }
}

void UbotAnimation::AnimateFrontStab() {
    if (engine::Animation* anim = Player()) {
        anim->Rewind(kFrontStab);
        anim->CrossFade(kFrontStab, 0.2f);
    }
}

void UbotAnimation::ReviveAnimations() {
    if (engine::Animation* anim = Player()) {
        anim->Blend(kBackStab, 0, 0.2f);
        anim->Blend(kFrontStab, 0, 0.2f);
    }
    // Outside the player test, so the mode returns to Free even without clips.
    currentAnimation.Set(this, &UbotAnimation::Free);
}

void UbotAnimation::AnimateGettingHit() {
    if (engine::Animation* anim = Player())
        anim->CrossFade(engine::Random::Range(0, 2) == 0 ? kGetHit0 : kGetHit1, 0.2f);
}

void UbotAnimation::AnimateSoundReaction() {
    if (engine::Animation* anim = Player()) anim->CrossFade(kHearSound, 0.2f);
}

void UbotAnimation::AnimateAiming() {
    if (engine::Animation* anim = Player()) anim->CrossFade(kAim, 0.2f);
}

void UbotAnimation::AnimateShoot() {
    // A body without a shot clip fires without one.
    if (engine::Animation* anim = Player()) anim->CrossFade(kShoot, 0.1f);
}

void UbotAnimation::AnimateDisaim() {
    if (engine::Animation* anim = Player()) anim->Blend(kAim, 0, 0.3f);
}

void UbotAnimation::AnimateReloading() {
    if (engine::Animation* anim = Player()) anim->CrossFade(kReload, 0.1f);
}

float UbotAnimation::GetTurnTime() {
    engine::Animation* anim = Player();
    // The right turn's length stands for both sides; without a player it is 0, so a wait based on
    // it ends at once.
    return anim != nullptr ? anim->State(kTurnARight).length() : 0.0f;
}

void UbotAnimation::AnimateTurnAround(int side) {
    engine::Animation* anim = Player();
    // The sign of side picks the clip: positive right, negative left, and 0 plays nothing.
    if (anim == nullptr || side == 0) return;
    anim->CrossFade(side > 0 ? kTurnARight : kTurnALeft, 0.1f);
}

void UbotAnimation::AnimateStoppng() {
    if (engine::Animation* anim = Player()) anim->CrossFade(kRunToStop, 0.2f);
}

}  // namespace korvane
