// The soldier's idle, patrol groups, the turn on the spot toward a path, the
// braked stop from a run and the stuck watch.
#include <algorithm>
#include <limits>

#include "core/level_control.h"
#include "enemies/ai_helper.h"
#include "enemies/ubot.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"

namespace korvane {

namespace {
// With an exclusive upper end this pair gives whole waits from 3 to 9 s, so soldiers that fall
// idle together need not set off together.
constexpr int kShortestIdle = 3;  // whole seconds, both ends drawn
constexpr int kLongestIdle = 9;
constexpr float kPatrolArrival = 1.5f;  // m
constexpr float kCalmAfter = 10;        // s since the last disturbance before it idles again
constexpr float kTurnClipAngle = 20;    // degrees; smaller turns play no clip
constexpr float kRightSide = 90;        // degrees off the right direction
constexpr float kRunningMargin = 0.5f;  // m/s above walking counts as running
constexpr float kStopTime = 1;          // s of the braked slide
constexpr float kStuckTime = 5;         // s standing while patrolling
}  // namespace

// Enters the calm state: the old path is dropped, the walking speed restored and a new wait drawn.
// Restarting lastMoveTimer matters, because Idling measures the wait from that moment.
void Ubot::Idle() {
    SetAgentEnabled(true);
    if (engine::NavMeshAgent* agent = Agent()) agent->ResetPath();
    completelyCalm = true;
    SetAgentSpeed(walkSpeed);
    // The integer draw leaves out its upper end, so the added one is what lets 9 come up.
    randomTime = static_cast<float>(engine::Random::Range(kShortestIdle, kLongestIdle + 1));
    lastMoveTimer.Reset();
    currentAction.Set(this, &Ubot::Idling);
}

void Ubot::Idling() {
    // The target and destination are filled in before StartPursuit, so the pursuit begins with
    // somewhere to go even though no enemy has been seen.
    if (enemyMustRun) {
        if (engine::GameObject* player = engine::GameObject::Find("Player")) {
            targetObject = player->transform();
            destinationPosition = Beside(player->transform());
            StartPursuit();
        } else {
            // Warned once, since the flag stays up and the idle state would otherwise repeat the
            // message at every call.
            KV_WARN_ONCE_IF(true, "{} must run at the player, but there is no \"Player\"", gameObject()->name());
        }
    }
    if (FoundEnemy()) StartPursuit();
    else if (lastMoveTimer.Seconds() > randomTime && !enemyIsWaitingAtPlace) StartPatrol();
}

// Picks the patrol group whose own position is closest to the soldier; the points inside a group
// play no part. On failure patrolPoints keeps its former value.
void Ubot::SetPatrolPoints() {
    engine::GameObject* all = LevelControl::currentPatrolPoints.TryGet();
    if (all == nullptr || all->transform()->childCount() == 0) {
        engine::Log::Warning("Patrol points have no childs");
        return;
    }
    const engine::Vector3 here = transform()->position();
    engine::Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (engine::Transform* group : all->transform()->children()) {
        const float d = engine::Distance(group->position(), here);
        // The strict comparison keeps the first of equal groups: with distances 12, 7 and 7 the
        // second one wins.
        if (d < best) {
            best = d;
            nearest = group;
        }
    }
    patrolPoints = nearest->gameObject();
}

// Chooses a point, then turns on the spot before walking. The destination has to be set before
// SetTurningData, which computes the path to it, and nextAction names the state TurningToPath
// hands over to.
void Ubot::StartPatrol() {
    SetAgentEnabled(true);
    SetPatrolPoints();
    engine::Transform* point = AIHelper::GetNextPatrolPoint(patrolPoints.TryGet(), transform());
    // Without a point to walk to the soldier keeps its destination and idles.
    if (point == nullptr) {
        Idle();
        return;
    }
    targetObject = point;
    destinationPosition = point->position();
    SetTurningData();
    currentAction.Set(this, &Ubot::TurningToPath);
    nextAction.Set(this, &Ubot::Patroling);
}

// Does nothing but look for enemies until the soldier is within 1.5 m of its point. There it stays
// until ten seconds have passed since the last disturbance, topping up a partly used magazine in
// the meantime, and then brakes into the idle.
void Ubot::Patroling() {
    if (FoundEnemy()) {
        StartPursuit();
        return;
    }
    if (!ArrivedAtPosition(kPatrolArrival)) return;
    if (lastDisturbTime.Seconds() > kCalmAfter) {
        BrakeThen(&Ubot::Idle);
    } else if (UbotWeapon* gun = weaponScript.TryGet(); gun && gun->bulletsLeft < gun->magazineSize) {
        ReloadWeapon();
    }
}

// Prepares the turn: finds the path, the corner to face, the turn's duration and its starting
// rotation. The path is kept in a member, so TurningToPath can give the agent the same one without
// a second search.
void Ubot::SetTurningData() {
    engine::NavMeshAgent* agent = Agent();
    if (agent != nullptr && agent->enabled()) agent->ResetPath();
    const engine::Vector3 here = transform()->position();
    const bool computed = engine::NavMesh::CalculatePath(here, destinationPosition, engine::NavMesh::AllAreas, path) &&
                          !path.corners.empty();
    if (computed && path.corners.size() >= 2) {
        // Corner 0 is where the path starts, so corner 1 is the first place that gives a direction
        // to face.
        nextPoint = path.corners[1];
    } else if (computed) {
        nextPoint = path.corners[0];
        engine::Log::Warning(gameObject()->name() + " path is too short");
    } else {
        nextPoint = destinationPosition;
        engine::Log::Warning(gameObject()->name() + " can't calculate the path from this position");
    }
    lastMoveTimer.Reset();
    const engine::Vector3 toCorner = nextPoint - here;
    const float a = GetYAngle(transform()->forward(), toCorner);
    const float b = GetYAngle(transform()->right(), toCorner);
    if (a > kTurnClipAngle) {
        // The angle off the right direction tells the side: a corner straight to the right gives b
        // = 0 and plays 1, one straight to the left gives b = 180 and plays -1.
        if (UbotAnimation* ani = aniManager.TryGet()) ani->AnimateTurnAround(b < kRightSide ? 1 : -1);
    }
    // Despite its name this is a duration in seconds, a share of the time for a half turn. With a
    // = 90 and completeTurnTime = 2 the turn takes 1 s.
    turnToPathSpeed = a / 180 * completeTurnTime;
    lastRotation = transform()->rotation();
}

// The enemy check comes first, so a sighting cuts the turn short and the patrol path is not handed
// to the agent.
void Ubot::TurningToPath() {
    if (FoundEnemy()) {
        StartPursuit();
    } else if (TurnedToPath()) {
        engine::NavMeshAgent* agent = Agent();
        if (agent != nullptr && agent->enabled()) agent->SetPath(path);
        lastMoveTimer.Reset();
        currentAction = nextAction;
    }
}

bool Ubot::TurnedToPath() {
    const float t = lastMoveTimer.Seconds();
    // This return also guards the division below: a soldier already facing the corner has a
    // duration of 0 and leaves here at once.
    if (t >= turnToPathSpeed) return true;
    engine::Transform* self = transform();
    lookRot = engine::Slerp(lastRotation, engine::LookRotation(nextPoint - self->position()), t / turnToPathSpeed);
    const engine::Vector3 own = self->eulerAngles();
    // Only the heading is taken from the blend; the soldier's own pitch and roll stay, so a corner
    // higher or lower than it does not tilt the body.
    self->SetEulerAngles({own.x, engine::EulerAngles(lookRot).y, own.z});
    return false;
}

// Halts the agent's own steering and starts the slide, during which StoppingFromRun moves the
// soldier by hand. That state resumes the agent when it ends.
void Ubot::StopFromRun() {
    StopAgent();
    currentAction.Set(this, &Ubot::StoppingFromRun);
    lastMoveTimer.Reset();
    if (UbotAnimation* ani = aniManager.TryGet()) ani->AnimateStoppng();
}

// With a walkSpeed of 2, 2.4 m/s is still a walk and 2.6 m/s a run.
bool Ubot::Running() const { return AgentSpeed() > walkSpeed + kRunningMargin; }

// Calls the next method at once at a walk, or after the slide at a run. In the second case the
// method is run as a state: Idle, for example, runs once and then installs Idling in its place.
void Ubot::BrakeThen(VoidFunction::Method next) {
    if (Running()) {
        StopFromRun();
        nextAction.Set(this, next);
    } else {
        (this->*next)();
    }
}

void Ubot::StoppingFromRun() {
    const float t = lastMoveTimer.Seconds();
    if (t >= kStopTime) {
        ResumeAgent();
        currentAction = nextAction;
        return;
    }
    engine::NavMeshAgent* agent = Agent();
    // The speed falls in a straight line: 0.25 s in, the soldier still moves at three quarters of
    // runSpeed. The factor reaches zero at the end because kStopTime is 1; a longer time would
    // make it negative, so t would have to be divided by it.
    if (agent != nullptr && agent->enabled())
        agent->Move(transform()->forward() * (runSpeed * (1 - std::min(t, kStopTime)) * engine::Time::deltaTime()));
}

// The first call just starts the clock. Later calls measure from it, and past five seconds they
// send the soldier to a hiding place for as long as the flag stays up.
void Ubot::CheckIfStuck() {
    if (!checkingIfStuck) {
        lastStuckTime.Reset();
        checkingIfStuck = true;
    } else if (lastStuckTime.Seconds() > kStuckTime) {
        FindPlaceToHide();
    }
}

}  // namespace korvane
