#pragma once
// The square-head creature's machinery, shared by its bomber variant, which is
// not an enemy base and so cannot inherit it: the patrol group, the idle and
// the walk with the turn on the spot before it, the walk and run blending,
// the startle, the pursuit with its target choice, the blow, death, revival
// and the knife's death. Each creature class keeps the same field names, so
// the steps below read them directly.
#include <vector>

#include "core/damage_params.h"
#include "enemies/ai_helper.h"
#include "enemies/main_damage_reciever.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "player/player_messages.h"

namespace korvane::creature {

inline constexpr const char* kShadowPath = "metarig/BlobShadowProjector";
inline constexpr const char* kSpinePath = "metarig/hips/spine";
// Layers of the clip states: the stay and turn clips underneath, the reactions above.
inline constexpr int kStayLayer = 0;
inline constexpr int kWalkLayer = 1;
inline constexpr int kRunLayer = 2;
inline constexpr int kStartleLayer = 4;
inline constexpr int kAttackLayer = 5;
inline constexpr int kHitLayer = 6;
inline constexpr int kDeathLayer = 10;
inline constexpr float kPursuitRadius = 15;  // m: the bodies a pursuit may choose from
inline constexpr float kBlowReach = 2;       // m: a blow lands only this close
inline constexpr float kBlowPush = 50;
inline constexpr float kBlowHeight = 1.5f;  // m above the target's feet
inline constexpr float kDeathNoise = 4;     // m
inline constexpr float kStabDeathFade = 0.3f;
inline constexpr float kStabDeathAt = 0.7f;  // of the death clip

// The agent while it is enabled, else none: every step goes on without one.
inline engine::NavMeshAgent* EnabledAgent(const engine::Ref<engine::NavMeshAgent>& agent) {
    engine::NavMeshAgent* a = agent.TryGet();
    return a != nullptr && a->enabled() ? a : nullptr;
}
void StopAgent(const engine::Ref<engine::NavMeshAgent>& agent);
void ResumeAgent(const engine::Ref<engine::NavMeshAgent>& agent);
void SetAgentOn(const engine::Ref<engine::NavMeshAgent>& agent, bool on);
void SetAgentSpeed(const engine::Ref<engine::NavMeshAgent>& agent, float speed);
void Navigate(const engine::Ref<engine::NavMeshAgent>& agent, const engine::Vector3& point);

// Clips are states under their own names; a clip the template left out does nothing.
float ClipLength(const engine::AnimationClip* clip);
float FirstClipLength(const std::vector<engine::AnimationClip*>& clips);
engine::AnimationClip* RandomClip(const std::vector<engine::AnimationClip*>& clips);
void AddClip(engine::Animation* anim, engine::AnimationClip* clip, int layer);
void CrossFade(engine::Animation* anim, const engine::AnimationClip* clip, float fade);
void Blend(engine::Animation* anim, const engine::AnimationClip* clip, float weight, float fade);
void SetClipSpeed(engine::Animation* anim, const engine::AnimationClip* clip, float speed);
void PlayRandom(engine::AudioSource* source, const std::vector<engine::AudioClip*>& sounds);

// The group of `currentPatrolPoints` whose own position is nearest; none, with
// the level's warning, when there is no group.
engine::GameObject* NearestPatrolGroup(const engine::Vector3& from);
engine::Transform* RandomPatrolPoint(engine::GameObject* group);
// Degrees between the two directions seen from above; 0 for a zero direction.
float YAngle(const engine::Vector3& a, const engine::Vector3& b);
// Only the heading of `rotation` is taken; pitch and roll stay.
void ApplyHeading(engine::Transform* self, const engine::Quaternion& rotation);
// A turn of 5 x frame time towards the target; false without one.
bool TurnTowards(engine::Transform* self, engine::Transform* target);
// "HearSound" to every living body within `radius`, panic 1.
void LoudSphere(engine::Transform* self, float radius);
bool IsDead(const engine::Ref<MainDamageReciever>& health);

// The calm idle with `stay` as its clip; 2 to 5 s.
template <class C>
void Idle(C& c, const engine::AnimationClip* stay) {
    c.completelyCalm = true;
    SetAgentOn(c.navAgent, true);
    if (engine::NavMeshAgent* agent = c.navAgent.TryGet()) agent->ResetPath();
    CrossFade(c.thisAnimation.TryGet(), stay, 0.5f);
    c.lastActionTimer.Reset();
    c.SetRandomActionTime(2, 5);
    c.currentAction.Set(&c, &C::IdlingProcess);
    SetAgentSpeed(c.navAgent, c.walkSpeed);
}

// A walk of 4 to 6 s, counted from the end of the turn, to a random point of
// the group; false when the group has none.
template <class C>
bool WalkAround(C& c) {
    engine::Transform* point = RandomPatrolPoint(c.patrolPoints.TryGet());
    if (point == nullptr) return false;
    c.lastActionTimer.Reset();
    SetAgentOn(c.navAgent, true);
    c.targetObject = point;
    c.destinationPosition = point->position();
    c.SetTurningData();
    c.currentAction.Set(&c, &C::TurningToPath);
    c.nextAction.Set(&c, &C::WalkAroundProcess);
    c.SetRandomActionTime(4, 6);
    return true;
}

// The startle: it stands for `reaction` and cries out.
template <class C>
void GetConfused(C& c, const engine::AnimationClip* reaction) {
    c.completelyCalm = false;
    StopAgent(c.navAgent);
    CrossFade(c.thisAnimation.TryGet(), reaction, 0.1f);
    c.lastActionTimer.Reset();
    c.currentAction.Set(&c, &C::Confusion);
    PlayRandom(c.audioSrc.TryGet(), c.reactionSounds);
}

template <class C>
void ContinuePursuit(C& c) {
    ResumeAgent(c.navAgent);
    c.Navigate(c.destinationPosition);
    c.currentAction.Set(&c, &C::Pursuiting);
}

// Until the pursuit time is up, the body chosen this frame is attacked once
// within `reach`, else followed; with nobody in range the frame passes.
template <class C>
void Pursuiting(C& c, float reach) {
    if (c.lastActionTimer.Seconds() > c.actionTime) {
        c.Idle();
        return;
    }
    if (!c.FoundEnemyToPursuit()) return;
    engine::Transform* target = c.targetObject.TryGet();
    if (target != nullptr && AIHelper::ArrivedAtPosition(c.transform()->position(), target->position(), reach))
        c.MakeSimpleAttack();
    else c.ContinuePursuit();
}

// The death's common steps; false on a body that is already dead.
template <class C>
bool KillMain(C& c) {
    if (IsDead(c.mainDamageRec)) return false;
    if (engine::AudioSource* voice = c.audioSrc.TryGet()) voice->Stop();
    PlayRandom(c.audioSrc.TryGet(), c.deathSounds);
    c.currentAction.Set(&c, &C::Wait);
    SetAgentOn(c.navAgent, false);
    if (engine::Transform* shadow = c.blobShadow.TryGet()) shadow->gameObject()->SetActive(false);
    c.LoudSphere(kDeathNoise);
    return true;
}

// The revival's common steps: health, a point of the group to head for, the shadow.
template <class C>
void ComeBack(C& c) {
    if (MainDamageReciever* health = c.mainDamageRec.TryGet()) health->Revive();
    if (engine::Transform* point = RandomPatrolPoint(c.patrolPoints.TryGet())) c.targetObject = point;
    if (engine::Transform* shadow = c.blobShadow.TryGet()) shadow->gameObject()->SetActive(true);
}

// The path to `destinationPosition` is planned and the creature turns in
// place toward its first corner, with a turn clip beyond 20 degrees.
template <class C>
void SetTurningData(C& c) {
    constexpr float kTurnClipAngle = 20;
    constexpr float kRightSide = 90;
    if (engine::NavMeshAgent* agent = c.navAgent.TryGet()) agent->ResetPath();
    engine::Transform* self = c.transform();
    const engine::Vector3 here = self->position();
    const bool found = engine::NavMesh::CalculatePath(here, c.destinationPosition, engine::NavMesh::AllAreas, c.path);
    if (found && c.path.corners.size() > 1) {
        c.nextPoint = c.path.corners[1];
    } else if (found && c.path.corners.size() == 1) {
        c.nextPoint = c.path.corners[0];
        engine::Log::Warning(c.gameObject()->name() + " path is too short");
    } else {
        c.nextPoint = c.destinationPosition;
        engine::Log::Warning(c.gameObject()->name() + " can't calculate the path from this position");
    }
    c.lastActionTimer.Reset();
    const engine::Vector3 toPoint = c.nextPoint - here;
    const float a = YAngle(self->forward(), toPoint);
    const float r = YAngle(self->right(), toPoint);
    if (a > kTurnClipAngle && c.turns.size() >= 2)
        CrossFade(c.thisAnimation.TryGet(), r < kRightSide ? c.turns[1] : c.turns[0], 0.2f);
    c.turnToPathSpeed = a / 180 * c.completeTurnTime;
    c.lastRotation = self->rotation();
}

template <class C>
bool TurnedToPath(C& c) {
    const float t = c.lastActionTimer.Seconds();
    if (t >= c.turnToPathSpeed) return true;
    engine::Transform* self = c.transform();
    c.lookRot =
        engine::Slerp(c.lastRotation, engine::LookRotation(c.nextPoint - self->position()), t / c.turnToPathSpeed);
    ApplyHeading(self, c.lookRot);
    return false;
}

// The turn's end hands the planned path to the agent.
template <class C>
void TurningToPath(C& c) {
    if (!c.TurnedToPath()) return;
    if (engine::NavMeshAgent* agent = EnabledAgent(c.navAgent)) agent->SetPath(c.path);
    c.lastActionTimer.Reset();
    c.currentAction = c.nextAction;
}

// Every frame, whatever the state: the run clip follows a run, the walk clip a walk.
template <class C>
void WalkAnimationController(C& c) {
    constexpr float kStanding = 0.1f;
    engine::NavMeshAgent* agent = c.navAgent.TryGet();
    c.horizontalVelocity = agent != nullptr ? agent->velocity() : engine::Vector3(0.0f);
    const float s = engine::Magnitude(c.horizontalVelocity);
    engine::Animation* anim = c.thisAnimation.TryGet();
    if (s > c.walkSpeed + kStanding) {
        SetClipSpeed(anim, c.runAnimation, s / c.runSpeed);
        Blend(anim, c.runAnimation, s / c.runSpeed, 0.2f);
    } else if (s > kStanding) {
        SetClipSpeed(anim, c.walkAnimation, 1.5f * s / c.walkSpeed);
        Blend(anim, c.walkAnimation, 1, 0.5f);
        Blend(anim, c.runAnimation, 0, 0.2f);
    } else {
        Blend(anim, c.runAnimation, 0, 0.2f);
        Blend(anim, c.walkAnimation, 0, 0.4f);
    }
}

// A random body within 15 m that carries neither the creature's tag nor the inactive one.
template <class C>
bool FoundEnemyToPursuit(C& c) {
    if (!AIHelper::FindRandomEnemyInRadius(c.transform(), kPursuitRadius, c.enemies, c.gameObject()->tag()))
        return false;
    c.targetObject = AIHelper::enemy;
    if (engine::Transform* target = c.targetObject.TryGet()) c.destinationPosition = target->position();
    return true;
}

// The blow's target when it stands within reach; beyond 2 m the blow misses silently.
template <class C>
engine::Transform* BlowTarget(C& c) {
    engine::Transform* target = c.targetObject.TryGet();
    if (target == nullptr || engine::Distance(c.transform()->position(), target->position()) >= kBlowReach)
        return nullptr;
    return target;
}

template <class C>
void SendBlow(C& c, engine::Transform* target) {
    const DamageParams blow(c.transform(), target->position() + engine::Vector3(0, kBlowHeight, 0), kBlowPush,
                            static_cast<float>(c.damage));
    target->gameObject()->SendMessage(kGetDamage, blow, engine::SendMessageOptions::RequireReceiver);
}

// A knife stab kills from either side: the death clip, then the body falls.
// A death by other means during the clip leaves the fall to a dead body.
template <class C>
engine::Routine StabDeath(C& c, engine::AnimationClip* deathClip) {
    if (IsDead(c.mainDamageRec)) co_return;
    c.currentAction.Set(&c, &C::Wait);
    StopAgent(c.navAgent);
    SetAgentOn(c.navAgent, false);
    CrossFade(c.thisAnimation.TryGet(), deathClip, kStabDeathFade);
    co_await engine::WaitForSeconds(kStabDeathAt * ClipLength(deathClip));
    engine::Animation* anim = c.thisAnimation.TryGet();
    if (anim != nullptr) anim->Stop();
    if (MainDamageReciever* health = c.mainDamageRec.TryGet()) {
        health->Kill();
        health->GenerateBlood();
    }
    Blend(anim, deathClip, 0, 0.2f);
}

}  // namespace korvane::creature
