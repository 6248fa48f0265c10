// The square-head's startle, its hit reaction, the pursuit with its
// per-frame target choice, and the attack with its one blow.
#include "enemies/square_head.h"
#include "enemies/square_head_steps.h"

namespace korvane {

namespace {
constexpr float kHurtSoundPause = 2;  // s since the last state change before it cries again
constexpr float kAttackReach = 1;     // m
constexpr float kBlowAt = 0.5f;       // of the first attack clip
constexpr float kLeastPanic = 1;
}  // namespace

// Only a calm creature is startled, and only by a loud enough noise of another.
void SquareHead::HearSound(const SoundParemeters& sound) {
    if (Dead() || sound.source.TryGet() == transform() || !completelyCalm || sound.panicForce < kLeastPanic) return;
    GetConfused();
}

void SquareHead::GetConfused() { creature::GetConfused(*this, creature::RandomClip(soundReactions)); }

void SquareHead::Confusion() {
    if (lastActionTimer.Seconds() > creature::FirstClipLength(soundReactions)) StartPursuit();
}

bool SquareHead::BotCanHear() {
    return !(currentAction == &SquareHead::Pursuiting || currentAction == &SquareHead::Wait ||
             currentAction == &SquareHead::GettingHit);
}

void SquareHead::GetHit(engine::Transform* /*attacker*/) {
    if (Dead()) return;
    if (lastActionTimer.Seconds() > kHurtSoundPause) creature::PlayRandom(audioSrc.TryGet(), getHitSounds);
    lastActionTimer.Reset();
    currentAction.Set(this, &SquareHead::GettingHit);
    creature::StopAgent(navAgent);
    creature::CrossFade(thisAnimation.TryGet(), creature::RandomClip(hits), 0.05f);
}

void SquareHead::GettingHit() {
    if (lastActionTimer.Seconds() > creature::FirstClipLength(hits)) StartPursuit();
}

// The pursuit time counts from the start of the reaction that led here.
void SquareHead::StartPursuit() {
    SwitchTag(true);
    creature::ResumeAgent(navAgent);
    creature::SetAgentSpeed(navAgent, runSpeed);
    SetRandomActionTime(5, 10);
    if (FoundEnemyToPursuit()) Navigate(destinationPosition);
    currentAction.Set(this, &SquareHead::Pursuiting);
}

void SquareHead::ContinuePursuit() { creature::ContinuePursuit(*this); }

void SquareHead::Pursuiting() { creature::Pursuiting(*this, kAttackReach); }

bool SquareHead::FoundEnemyToPursuit() { return creature::FoundEnemyToPursuit(*this); }

// Each attack restarts the pursuit time.
void SquareHead::MakeSimpleAttack() {
    creature::StopAgent(navAgent);
    damageDone = false;
    engine::AnimationClip* attack = creature::RandomClip(attacks);
    creature::PlayRandom(audioSrc.TryGet(), attackSounds);
    creature::CrossFade(thisAnimation.TryGet(), attack, 0.2f);
    currentAction.Set(this, &SquareHead::MakingSimpleAttack);
    lastActionTimer.Reset();
}

void SquareHead::MakingSimpleAttack() {
    RotateToTarget();
    const float length = creature::FirstClipLength(attacks);
    if (!damageDone && lastActionTimer.Seconds() > kBlowAt * length) {
        HurtTarget();
        damageDone = true;
    } else if (lastActionTimer.Seconds() > length) {
        ContinuePursuit();
    }
}

void SquareHead::HurtTarget() {
    engine::Transform* target = creature::BlowTarget(*this);
    if (target == nullptr) return;
    creature::PlayRandom(audioSrc.TryGet(), hitSounds);
    creature::SendBlow(*this, target);
}

}  // namespace korvane
