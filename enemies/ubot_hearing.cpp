// The soldier's reaction to noise: the filters, the confused look of a calm
// soldier and the run to the noise.
#include "enemies/ai_sound_manager.h"
#include "enemies/ubot.h"
#include "enemies/ubot_animation.h"
#include "engine/physics/physics.h"

namespace korvane {

namespace {
const engine::Name kHearSoundState{"HearSound"};
constexpr float kBarkDelay = 0.5f;     // s after the noise
constexpr float kSoundArrival = 1.5f;  // m
constexpr float kLookHeight = 1;       // m above both, for the line to the noise
constexpr int kGeometryMask = 512;
}  // namespace

void Ubot::HearSound(const SoundParemeters& sound) {
    engine::Transform* source = sound.source.TryGet();
    // The panic force plays no part.
    if (Dead() || mute || source == nullptr || source == transform() || !BotCanHear() ||
        source == targetObject.TryGet())
        return;
    targetObject = source;
    destinationPosition = Beside(source);
    lastDisturbTime.Reset();
    if (completelyCalm) {
        StartCoroutine(GetConfused());
    } else {
        BrakeThen(&Ubot::RunOnSound);
    }
}

bool Ubot::BotCanHear() {
    if (enemyMustRun) return false;
    for (VoidFunction::Method deaf : {&Ubot::Pursuiting, &Ubot::Wait, &Ubot::TurningToTarget, &Ubot::AimingProcess,
                                      &Ubot::GettingHit, &Ubot::Reloading, &Ubot::FindingReloadPlace})
        if (currentAction == deaf) return false;
    return true;
}

engine::Routine Ubot::GetConfused() {
    completelyCalm = false;
    StopAgent();
    if (UbotAnimation* ani = aniManager.TryGet()) ani->AnimateSoundReaction();
    lastMoveTimer.Reset();
    currentAction.Set(this, &Ubot::Confusion);
    co_await engine::WaitForSeconds(kBarkDelay);
    // The bark follows even when the soldier has moved on meanwhile.
    if (AISoundManager* voice = soundManager.TryGet()) voice->ReactToSound();
}

void Ubot::Confusion() {
    if (FoundEnemy()) {
        StartPursuit();
        return;
    }
    if (lastMoveTimer.Seconds() <= StateLength(kHearSoundState)) return;
    engine::Transform* target = targetObject.TryGet();
    const engine::Vector3 up(0, kLookHeight, 0);
    // A noise whose source is gone is run to like one behind a wall.
    if (target == nullptr ||
        engine::Physics::Linecast(transform()->position() + up, target->position() + up, kGeometryMask))
        RunOnSound();
    else TurnToTarget(target);
}

void Ubot::RunOnSound() {
    SetAgentSpeed(runSpeed);
    SetTurningData();
    currentAction.Set(this, &Ubot::TurningToPath);
    nextAction.Set(this, &Ubot::RunningToSoundSource);
}

void Ubot::RunningToSoundSource() {
    if (FoundEnemy()) {
        StartPursuit();
    } else if (ArrivedAtPosition(kSoundArrival)) {
        lastDisturbTime.Reset();
        if (Running()) {
            StopFromRun();
            nextAction.Set(this, &Ubot::Patroling);
        } else {
            StartPatrol();
        }
    }
}

}  // namespace korvane
