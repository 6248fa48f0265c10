// The arena bot's flinch, the player's knife, death with its reward, and revival.
#include "arena/assault_wave_generator.h"
#include "arena/cred.h"
#include "arena/exp.h"
#include "arenabots/arena_bot.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/main_damage_reciever.h"
#include "engine/math/vector.h"

namespace korvane {

namespace {
// On a 2 s clip this puts the outcome of a stab at 1.8 s.
constexpr float kStabOutcome = 0.9f;  // of the bot's stab clip
constexpr float kBackStabBlood = 0.5f;
constexpr float kStabSlide = 0.5f;      // s to reach the stab pose
constexpr float kSamePlace = 0.00001f;  // m
constexpr float kLimbBonus = 2;         // times the kill's price
}  // namespace

// --- flinch ------------------------------------------------------------------

void ArenaBot::PlayFlinch(float fade) {
    // Drops each flinch clip to zero weight at once, so that a hit landing during an earlier
    // flinch does not mix the old pose into the new one.
    if (engine::Animation* anim = thisAnimation.TryGet())
        for (engine::AnimationClip* clip : getHitAnimations)
            if (clip != nullptr) anim->Blend(engine::Name(clip->name()), 0, 0);
    CrossFade(RandomClip(getHitAnimations), fade);
    if (AISoundManager* voice = soundManager.TryGet()) voice->HitSound();
}

void ArenaBot::GetHit(engine::Transform* /*shooter*/) {
    if (Dead()) return;
    // GettingHit measures the flinch from this reset, so each further hit starts the wait again.
    lastMoveTimer.Reset();
    currentAction.Set(this, &ArenaBot::GettingHit);
    StopAgent();
    PlayFlinch(0.1f);
}

void ArenaBot::GettingHit() {
    // The wait is the length of the first flinch clip, whichever clip PlayFlinch happened to pick.
    if (lastMoveTimer.Seconds() <= Length(FirstClip(getHitAnimations))) return;
    ResumeChase();
}

void ArenaBot::ResumeChase() {
    ResumeAgent();
    Follow();
}

// --- knife -------------------------------------------------------------------

bool ArenaBot::BeginStab(engine::Transform* shooter, engine::AnimationClip* clip, bool front) {
    // A dead bot or a null shooter is turned away before anything changes, and the false result
    // keeps the callers from scheduling an outcome.
    if (Dead() || shooter == nullptr) return false;
    // The collider stays off until the outcome step, or a revival, turns it on again.
    if (engine::Collider* own = thisCollider.TryGet()) own->SetEnabled(false);
    currentAction.Set(this, &ArenaBot::Wait);
    StopAgent();
    // With the agent off, the slide to the stab pose can write the transform without the agent
    // steering against it.
    SetAgentEnabled(false);
    CrossFade(clip, 0.2f);
    if (front) LerpPosRotInv(shooter);
    else LerpPosRot(shooter);
    return true;
}

void ArenaBot::FrontStab(engine::Transform* shooter) {
    if (!BeginStab(shooter, frontStabAnimation, true)) return;
    Invoke(kFStabProcess, kStabOutcome * Length(frontStabAnimation));
}

void ArenaBot::BackStab(engine::Transform* shooter) {
    if (!BeginStab(shooter, backStabAnimation, false)) return;
    // On a 2 s clip the blood comes at 1 s and the outcome at 1.8 s.
    Invoke(kGenBlood, kBackStabBlood * Length(backStabAnimation));
    Invoke(kBStabProcess, kStabOutcome * Length(backStabAnimation));
}

// Undoes BeginStab for a bot that lives: the agent has to be enabled before it can resume, and the
// chase starts last. The collider is left to the calling step.
void ArenaBot::SurviveStab() {
    SetAgentEnabled(true);
    ResumeAgent();
    ReviveAnimations();
    Follow();
}

void ArenaBot::DieOfStab() {
    if (engine::Animation* anim = thisAnimation.TryGet()) anim->Stop();
    // The kill goes through the damage receiver; nothing is paid here.
    if (MainDamageReciever* rec = mainDamageRec.TryGet()) rec->Kill();
}

// Kept apart from the collider step so that ArenaHitGuy::EndFStab can settle a stab without
// touching the collider. The blood is made here because FrontStab, unlike BackStab, schedules
// none.
void ArenaBot::FrontStabOutcome() {
    if (StabKills(stabReaction, true)) {
        DieOfStab();
        GenBlood();
        ReviveAnimations();
    } else {
        SurviveStab();
    }
}

void ArenaBot::FStabProcess() {
    FrontStabOutcome();
    if (engine::Collider* own = thisCollider.TryGet()) own->SetEnabled(true);
}

void ArenaBot::BStabProcess() {
    // The blood came half-way through the clip.
    if (StabKills(stabReaction, false)) {
        DieOfStab();
        ReviveAnimations();
    } else {
        SurviveStab();
    }
    if (engine::Collider* own = thisCollider.TryGet()) own->SetEnabled(true);
}

void ArenaBot::GenBlood() {
    if (MainDamageReciever* rec = mainDamageRec.TryGet()) rec->GenerateBlood();
}

// Fades out both stab clips, so the caller need not know which one was played.
void ArenaBot::ReviveAnimations() {
    Blend(backStabAnimation, 0, 0.2f);
    Blend(frontStabAnimation, 0, 0.2f);
}

// --- stab slide ----------------------------------------------------------------

void ArenaBot::LerpPosRot(engine::Transform* shooter) {
    // Sets the goal of the slide 1 m from the shooter, on the bot's side, with its back to him.
    // With the shooter at (0,0,0) and the bot at (0,0,3), d is (0,0,1), and the bot ends at
    // (0,0,1) looking along +z. When the two all but coincide there is no direction to take, so d
    // is zero and the goal is the shooter's own position.
    const engine::Vector3 away = transform()->position() - shooter->position();
    const engine::Vector3 d = engine::Magnitude(away) < kSamePlace ? engine::Vector3(0.0f) : engine::Normalized(away);
    stabRotation = engine::LookRotation(d);
    startStabRotation = transform()->rotation();
    startStabPosition = transform()->position();
    stabPosition = shooter->position() + d;
    stabRotationTimer.Reset();
    stabInProcess = true;
}

void ArenaBot::LerpPosRotInv(engine::Transform* shooter) {
    LerpPosRot(shooter);
    // Keeps the goal position and the timer but turns the bot to face the shooter: in the example
    // above it looks along -z.
    stabRotation = engine::LookRotation(shooter->position() - stabPosition);
}

void ArenaBot::LerpingPosRot() {
    const float elapsed = stabRotationTimer.Seconds();
    // No snap at the end: the pose stays where the last frame put it.
    if (elapsed >= kStabSlide) {
        stabInProcess = false;
        return;
    }
    // The factor is 1 / kStabSlide, so 0.25 s gives t = 0.5; the two must change together.
    const float t = 2 * elapsed;
    transform()->SetPositionAndRotation(engine::Lerp(startStabPosition, stabPosition, t),
                                        engine::Lerp(startStabRotation, stabRotation, t));
}

// --- death and revival ---------------------------------------------------------

void ArenaBot::PayReward(float experience, float credits) {
    Exp::GainExp(Exp::RoundHalfEven(experience), Cred(credits));
}

void ArenaBot::DieQuietly() {
    if (AISoundManager* voice = soundManager.TryGet()) voice->DieSound();
    currentAction.Set(this, &ArenaBot::Wait);
    engine::NavMeshAgent* agent = Agent();
    // Stop is called only on an agent that is active and enabled; a stab may already have switched
    // it off.
    if (agent != nullptr && agent->isActiveAndEnabled()) agent->Stop();
    SetAgentEnabled(false);
    // Drops stab steps still pending, so that no late blood or outcome runs on the corpse.
    CancelInvoke();
}

void ArenaBot::KillMain() {
    // A call on a corpse leaves here, before it can pay or count the kill again.
    if (Dead()) return;
    // With expCost 10, cacheCost 50 and mult 2 this pays 20 experience and 100 credits. The reset
    // that follows limits the multiplier to one kill.
    PayReward(expCost * mult, mult * static_cast<float>(cacheCost));
    mult = 1;
    DieQuietly();
    AssaultWaveGenerator::EnemyKilled();
}

void ArenaBot::BloodyKill() {
    // Paid on the corpse too: the limb comes off after the killing hit.
    PayReward(kLimbBonus * expCost, kLimbBonus * static_cast<float>(cacheCost));
}

void ArenaBot::MainRevive() {
    AssignAnimations();
    if (MainDamageReciever* rec = mainDamageRec.TryGet()) rec->Revive();
    // A death that cut a stab short dropped the step that gives the collider back.
    if (engine::Collider* own = thisCollider.TryGet()) own->SetEnabled(true);
    SetAgentEnabled(true);
    // The target is looked up after the receiver is revived and the agent is back on, and before
    // Follow starts the chase.
    FindTarget();
    Follow();
}

}  // namespace korvane
