/*
 * Runs a creature that idles, walks about and idles again until something else sets its state.
 * `Awake` looks up components and draws the speeds, `Start` adds the clips and begins idling, and
 * each `Update` calls the function held in `currentAction`. `lastActionTimer` and `actionTime`
 * decide when idling and walking give way to each other. Much of the work is done by the
 * `creature` functions, which are handed this object or parts of it.
 */
#include "enemies/square_head.h"

#include "core/enemy_types.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/square_head_steps.h"
#include "engine/base/random.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

// The designer's clips, sounds and start values; the rest is looked up or
// drawn at creation. The creature answers the noises, hits and knife stabs
// of the others; "KillMain" and "MainRevive" come through its enemy base.
KV_REGISTER(SquareHead) {
    t.Field("walkAnimation", &SquareHead::walkAnimation)
        .Field("runAnimation", &SquareHead::runAnimation)
        .Field("stayAnimations", &SquareHead::stayAnimations)
        .Field("soundReactions", &SquareHead::soundReactions)
        .Field("attacks", &SquareHead::attacks)
        .Field("hits", &SquareHead::hits)
        .Field("turns", &SquareHead::turns)
        .Field("frontmeeleeDeath", &SquareHead::frontmeeleeDeath)
        .Field("backmeeleeDeath", &SquareHead::backmeeleeDeath)
        .Field("enemies", &SquareHead::enemies)
        .Field("completelyCalm", &SquareHead::completelyCalm)
        .Field("damageDone", &SquareHead::damageDone)
        .Field("reactionSounds", &SquareHead::reactionSounds)
        .Field("getHitSounds", &SquareHead::getHitSounds)
        .Field("deathSounds", &SquareHead::deathSounds)
        .Field("attackSounds", &SquareHead::attackSounds)
        .Field("hitSounds", &SquareHead::hitSounds)
        .Field("playerBackStabAni", &SquareHead::playerBackStabAni)
        .Field("playerFrontStabAni", &SquareHead::playerFrontStabAni)
        .Method(kHearSound, &SquareHead::HearSound)
        .Method(kGetHit, &SquareHead::GetHit)
        .Method(kFrontStab, &SquareHead::FrontStab)
        .Method(kBackStab, &SquareHead::BackStab);
    KV_STATE(SquareHead, Wait);
    KV_STATE(SquareHead, IdlingProcess);
    KV_STATE(SquareHead, WalkAroundProcess);
    KV_STATE(SquareHead, TurningToPath);
    KV_STATE(SquareHead, Confusion);
    KV_STATE(SquareHead, GettingHit);
    KV_STATE(SquareHead, Pursuiting);
    KV_STATE(SquareHead, MakingSimpleAttack);
}

// Both delegates hold a state from construction on, so a call through either finds a function even
// before `Awake`, which sets the same pair.
SquareHead::SquareHead() {
    currentAction.Set(this, &SquareHead::IdlingProcess);
    nextAction.Set(this, &SquareHead::IdlingProcess);
}

void SquareHead::Awake() {
    ProtoEnemy::Awake();
    currentAction.Set(this, &SquareHead::IdlingProcess);
    nextAction.Set(this, &SquareHead::IdlingProcess);
    thisAnimation = GetComponent<engine::Animation>();
    audioSrc = GetComponent<engine::AudioSource>();
    mainDamageRec = GetComponent<MainDamageReciever>();
    navAgent = GetComponent<engine::NavMeshAgent>();
    lastActionTimer = Timer();
    path = engine::NavMeshPath();
    blobShadow = transform()->Find(creature::kShadowPath);
    spine = transform()->Find(creature::kSpinePath);
    SetPatrolPoints();
    // The two ranges lie apart, so any run, 3.4 at the slowest, is faster than any walk, 1.2 at
    // the fastest.
    walkSpeed = engine::Random::Range(0.8f, 1.2f);
    runSpeed = engine::Random::Range(3.4f, 4.5f);
}

void SquareHead::Start() {
    // `Idle` hands on one of the stay clips, so these are added to the animation first.
    AssignAnimations();
    Idle();
}

// The state runs while dead too: it is `Wait` then.
void SquareHead::Update() {
    // The state goes first, so the walk animation is worked out after whatever the state changed
    // in this frame.
    currentAction();
    WalkAnimationController();
}

void SquareHead::AssignAnimations() {
    engine::Animation* anim = thisAnimation.TryGet();
    for (engine::AnimationClip* clip : stayAnimations) creature::AddClip(anim, clip, creature::kStayLayer);
    for (engine::AnimationClip* clip : turns) {
        creature::AddClip(anim, clip, creature::kStayLayer);
        // Each turn clip overwrites the length before it, so the final one in `turns` counts: 1.0
        // and then 1.4 s leave 1.4. An empty list leaves the field as it was.
        completeTurnTime = creature::ClipLength(clip);
    }
    creature::AddClip(anim, walkAnimation, creature::kWalkLayer);
    creature::AddClip(anim, runAnimation, creature::kRunLayer);
    for (engine::AnimationClip* clip : soundReactions) creature::AddClip(anim, clip, creature::kStartleLayer);
    for (engine::AnimationClip* clip : attacks) creature::AddClip(anim, clip, creature::kAttackLayer);
    for (engine::AnimationClip* clip : hits) creature::AddClip(anim, clip, creature::kHitLayer);
    creature::AddClip(anim, frontmeeleeDeath, creature::kDeathLayer);
    creature::AddClip(anim, backmeeleeDeath, creature::kDeathLayer);
}

// The inactive tag comes back with each return to idling, whichever state led here.
void SquareHead::Idle() {
    SwitchTag(false);
    creature::Idle(*this, creature::RandomClip(stayAnimations));
}

void SquareHead::IdlingProcess() {
    // With an `actionTime` of 3, the walk starts on the first frame whose timer reads more than 3
    // s.
    if (lastActionTimer.Seconds() > actionTime) WalkAround();
}

// Without a group there is nowhere to walk: it idles on.
void SquareHead::WalkAround() {
    if (!creature::WalkAround(*this)) Idle();
}

// The walk ends on time, whether or not the point was reached.
void SquareHead::WalkAroundProcess() {
    if (lastActionTimer.Seconds() > actionTime) Idle();
}

// Picks the group nearest to where the creature stands at the call; moving later does not change
// the choice until this runs again.
void SquareHead::SetPatrolPoints() { patrolPoints = creature::NearestPatrolGroup(transform()->position()); }

void SquareHead::SetTurningData() { creature::SetTurningData(*this); }

bool SquareHead::TurnedToPath() { return creature::TurnedToPath(*this); }

void SquareHead::TurningToPath() { creature::TurningToPath(*this); }

float SquareHead::GetYAngle(const engine::Vector3& a, const engine::Vector3& b) { return creature::YAngle(a, b); }

// Draws the length that idling and walking compare with the timer. The timer itself is not
// restarted here, so a new length counts from its last restart.
void SquareHead::SetRandomActionTime(float min, float max) { actionTime = engine::Random::Range(min, max); }

void SquareHead::WalkAnimationController() { creature::WalkAnimationController(*this); }

void SquareHead::Navigate(const engine::Vector3& point) { creature::Navigate(navAgent, point); }

// A target that no longer exists is passed on as null.
bool SquareHead::RotateToTarget() { return creature::TurnTowards(transform(), targetObject.TryGet()); }

void SquareHead::SwitchTag(bool active) { gameObject()->SetTag(std::string(active ? kNeutralActiveTag : kNeutralTag)); }

void SquareHead::LoudSphere(float radius) { creature::LoudSphere(transform(), radius); }

// Asks the health component on each call, so there is no separate flag here for a revival to
// clear.
bool SquareHead::Dead() const { return creature::IsDead(mainDamageRec); }

}  // namespace korvane
