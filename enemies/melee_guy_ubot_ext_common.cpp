/*
 * Carries out a fighter's set-up, patrol, pursuit, blows and death as free functions that keep no
 * state of their own and work on the Ubot they are given. They write its fields and call back into
 * its methods, so u.StartPursuit() reaches an override such as the one in MeleeGuyUbotExt.
 * FirstStartBegin and then FirstStartEnd must run before the others, because they look up the
 * components the others use; a component that is absent is skipped.
 */
#include "enemies/melee_guy_ubot_ext_common.h"

#include <fmt/format.h>

#include "core/level_control.h"
#include "enemies/ai_helper.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/ubot_animation.h"
#include "engine/base/log.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "player/player_messages.h"

namespace korvane::melee {

namespace {
const char* const kOwnTag = "Gangster";
const char* const kBlobShadowPath = "metarig/BlobShadowProjector";
constexpr float kPatrolArrival = 3;       // m
constexpr float kRecentDisturbance = 10;  // s
constexpr float kRunMargin = 0.5f;        // m/s above walking counts as running
constexpr float kReach = 2;               // m of a blow
constexpr float kHitHeight = 1.5f;
constexpr float kPush = 50;
constexpr float kBlowNoise = 5;
constexpr int kBodyLayerMask = 1 << 13;
constexpr float kSideStep = 0.3f;  // of the player's right, as every soldier aims
}  // namespace

void FirstStartBegin(Ubot& u) {
    u.gameObject()->SetTag(kOwnTag);
    u.aniManager = u.GetComponent<UbotAnimation>();
    if (auto* ani = u.aniManager.TryGet()) {
        ani->walkSpeed = u.walkSpeed;
        ani->runSpeed = u.runSpeed;
    } else {
        engine::Log::Error(fmt::format("'{}' has no UbotAnimation: it fights without clips", u.gameObject()->name()));
    }
}

void FirstStartEnd(Ubot& u, const char* headPath) {
    engine::Transform* self = u.transform();
    if (auto* ani = u.aniManager.TryGet()) u.completeTurnTime = ani->GetTurnTime();
    u.blobShadow = self->Find(kBlobShadowPath);
    u.head = self->Find(headPath);
    u.mainDamageRec = u.GetComponent<MainDamageReciever>();
    // The receiver's SetToRespawn turns back when this flag is set, so it has to be copied before
    // the body can die.
    if (auto* rec = u.mainDamageRec.TryGet()) rec->wasBornInEditor = u.wasBornInEditor;
    u.navAgent = u.GetComponent<engine::NavMeshAgent>();
    u.lastMoveTimer.Reset();
    if (auto* group = u.patrolPoints.TryGet()) {
        u.targetObject = AIHelper::GetNextPatrolPoint(group, self);
    } else {
        engine::Log::Message("there is no patrol points. Using random points");
    }
    u.soundManager = u.GetComponent<AISoundManager>();
    u.path = engine::NavMeshPath();
    // Idle comes last so that the fields above are filled before a state starts; with waitAtStart
    // no state is set here.
    if (!u.waitAtStart) u.Idle();
}

bool Near(const Ubot& u, float distance) {
    return engine::Distance(u.transform()->position(), u.destinationPosition) < distance;
}

void Patroling(Ubot& u) {
    if (u.FoundEnemy()) {
        u.StartPursuit();
        return;
    }
    if (!Near(u, kPatrolArrival)) return;
    if (u.lastDisturbTime.Seconds() < kRecentDisturbance) {
        u.StartPatrol();
        return;
    }
    const auto* agent = u.navAgent.TryGet();
    // With a walkSpeed of 1.5 m/s, anything above 2 m/s counts as running and goes through
    // StopFromRun, with Idle stored as nextAction beforehand.
    if (agent != nullptr && engine::Magnitude(agent->velocity()) > u.walkSpeed + kRunMargin) {
        u.nextAction.Set(&u, &Ubot::Idle);
        u.StopFromRun();
    } else {
        u.Idle();
    }
}

void StartPursuit(Ubot& u, bool clearStopped) {
    // With enemyMustRun the chase needs no sight, as the player's position is read afresh at each
    // call. Otherwise destinationPosition stays as it was on entry.
    if (u.enemyMustRun) {
        if (auto* player = LevelControl::player.TryGet()) {
            engine::Transform* p = player->transform();
            u.targetObject = p;
            u.destinationPosition = p->position() + kSideStep * p->right();
        }
    }
    u.enemyIsWaitingAtPlace = false;
    if (auto* agent = u.navAgent.TryGet()) {
        // TurnToTarget and KillMain switch the agent off, so it must be on again before it gets a
        // speed and a route.
        agent->SetEnabled(true);
        if (clearStopped) agent->Resume();
        agent->speed = u.runSpeed;
    }
    u.currentAction.Set(&u, &Ubot::Pursuiting);
    u.Navigate(u.destinationPosition);
}

void PursuitUnseen(Ubot& u) {
    if (!u.LostEnemy() || u.enemyMustRun) {
        u.StartPursuit();
    } else {
        u.CalculateProbablisticVector();
    }
}

void TurnToTarget(Ubot& u, engine::Transform* t) {
    if (auto* agent = u.navAgent.TryGet()) agent->SetEnabled(false);
    u.lastMoveTimer.Reset();
    u.targetObject = t;
    u.currentAction.Set(&u, &Ubot::TurningToTarget);
}

void HurtTarget(Ubot& u, float damage, engine::SendMessageOptions options) {
    engine::Transform* target = u.targetObject.TryGet();
    if (target == nullptr) return;
    // Pursuiting starts a blow within 1 m of the destination, but the reach is 2 m and is measured
    // at the moment of the hit: a target now at 1.8 m is hurt, one at 2 m is missed. A miss
    // returns before the hit sound and the noise.
    if (!(engine::Distance(u.transform()->position(), target->position()) < kReach)) return;
    if (auto* voice = u.soundManager.TryGet()) voice->MeleeHit();
    target->gameObject()->SendMessage(
        kGetDamage, DamageParams(u.transform(), target->position() + engine::Vector3(0, kHitHeight, 0), kPush, damage),
        options);
    LoudSphere(u, kBlowNoise, 1);
}

void LoudSphere(Ubot& u, float radius, float panicForce) {
    // Layer 13 is the root of a living body; the dead are moved to layer 12 and hear nothing.
    for (engine::Collider* c : engine::Physics::OverlapSphere(u.transform()->position(), radius, kBodyLayerMask))
        c->gameObject()->SendMessage(kHearSound, SoundParemeters(u.transform(), panicForce),
                                     engine::SendMessageOptions::DontRequireReceiver);
}

void KillMain(Ubot& u) {
    const auto* rec = u.mainDamageRec.TryGet();
    // A hit on a corpse runs Kill again and so comes back here; without this test the death sound
    // would play again.
    if (rec != nullptr && rec->dead) return;
    if (auto* ani = u.aniManager.TryGet()) ani->ReleaseHeadTarget();
    if (auto* voice = u.soundManager.TryGet()) voice->DieSound();
    u.currentAction.Set(&u, &Ubot::Wait);
    u.patrolPoints = nullptr;
    if (auto* agent = u.navAgent.TryGet()) agent->SetEnabled(false);
    // The respawn call is not lost, because BotKill schedules it on the receiver after this
    // message has returned.
    u.CancelInvoke();
    if (auto* shadow = u.blobShadow.TryGet()) shadow->gameObject()->SetActive(false);
}

}  // namespace korvane::melee
