// The bomber's startle, hit reaction, sight, charge and blast.
#include "enemies/ai_helper.h"
#include "enemies/square_head_bomber.h"
#include "enemies/square_head_steps.h"
#include "player/blast.h"

namespace korvane {

namespace {
constexpr float kBlastReach = 2;  // m from a body
constexpr float kBlastNoise = 5;  // m
constexpr float kBlastDamage = 120;
constexpr float kViewAngle = 90;
// The lowest panicForce that startles: 0.9 is ignored, 1 is enough.
constexpr float kLeastPanic = 1;
constexpr const char* kHuntedSide = "Swat";
}  // namespace

void SquareHeadBomber::HearSound(const SoundParemeters& sound) {
    // The source test keeps the bomber from being startled by its own noise, and the calm test
    // keeps a second noise from restarting a reaction once completelyCalm is off.
    if (Dead() || sound.source.TryGet() == thisTransform.TryGet() || !completelyCalm || sound.panicForce < kLeastPanic)
        return;
    GetConfused();
}

void SquareHeadBomber::GetConfused() { creature::GetConfused(*this, soundReaction); }

// The wait is timed by the clip's length, not by its playback. Without a clip the length is 0, so
// the pursuit starts as soon as the timer shows any time at all.
void SquareHeadBomber::Confusion() {
    if (lastActionTimer.Seconds() > creature::ClipLength(soundReaction)) StartPursuit();
}

// The startle itself, turning, idling and walking all count as able to hear; only these three
// steps do not.
bool SquareHeadBomber::BotCanHear() {
    return !(currentAction == &SquareHeadBomber::Pursuiting || currentAction == &SquareHeadBomber::Wait ||
             currentAction == &SquareHeadBomber::GettingHit);
}

// Every hit cries out, however soon after the last.
void SquareHeadBomber::GetHit(engine::Transform* /*attacker*/) {
    if (Dead()) return;
    // GettingHit measures from this reset, so a new hit prolongs the reaction: with a 0.8 s clip,
    // a second hit at 0.5 s holds the bomber until 1.3 s.
    lastActionTimer.Reset();
    currentAction.Set(this, &SquareHeadBomber::GettingHit);
    // The agent stays stopped through the reaction; StartPursuit resumes it.
    creature::StopAgent(navAgent);
    creature::CrossFade(thisAnimation.TryGet(), hit, 0.05f);
    creature::PlayRandom(audioSrc.TryGet(), getHitSounds);
}

void SquareHeadBomber::GettingHit() {
    if (lastActionTimer.Seconds() > creature::ClipLength(hit)) StartPursuit();
}

// No target search here: it runs to the last destination set until the
// pursuit finds a body.
void SquareHeadBomber::StartPursuit() {
    creature::ResumeAgent(navAgent);
    creature::SetAgentSpeed(navAgent, runSpeed);
    // lastActionTimer is not reset here, so time spent in the reaction counts: a draw of 7 s after
    // a 1 s hit leaves about 6 s of pursuit.
    SetRandomActionTime(5, 10);
    Navigate(destinationPosition);
    currentAction.Set(this, &SquareHeadBomber::Pursuiting);
}

void SquareHeadBomber::ContinuePursuit() { creature::ContinuePursuit(*this); }

void SquareHeadBomber::Pursuiting() { creature::Pursuiting(*this, kBlastReach); }

bool SquareHeadBomber::FoundEnemyToPursuit() { return creature::FoundEnemyToPursuit(*this); }

// A failed search leaves the old target and destination untouched.
bool SquareHeadBomber::FoundEnemy() {
    if (!AIHelper::FoundEnemy(thisTransform.TryGet(), static_cast<float>(viewDistance), kViewAngle, enemies,
                              kHuntedSide))
        return false;
    // The helper leaves its find in a static member, so it is copied right after the successful
    // search, before another search can replace it.
    targetObject = AIHelper::enemy;
    if (engine::Transform* target = targetObject.TryGet()) destinationPosition = target->position();
    return true;
}

// The state stays the pursuit: after its blast the bomber only stands near bodies.
void SquareHeadBomber::MakeSimpleAttack() {
    creature::StopAgent(navAgent);
    Explode();
}

void SquareHeadBomber::Explode() {
    // MakeSimpleAttack can be reached again while the pursuit goes on; this guard limits it to one
    // blast.
    if (alreadyExplode) return;
    LoudSphere(kBlastNoise);
    // loud is false because LoudSphere has just sent the noise, with its own 5 m radius.
    Detonate({.owner = this,
              .light = lightObj.TryGet(),
              .particles = explosionParticles,
              .radius = explosionRadius,
              .damage = kBlastDamage,
              .falloff = explosionFalloff,
              .layerMask = layer,
              .loud = false});
    alreadyExplode = true;
}

void SquareHeadBomber::LightOff() {
    if (engine::Transform* light = lightObj.TryGet()) light->gameObject()->SetActive(false);
}

void SquareHeadBomber::HurtTarget() {
    // With no target to strike, the clip event does nothing.
    if (engine::Transform* target = creature::BlowTarget(*this)) creature::SendBlow(*this, target);
}

}  // namespace korvane
