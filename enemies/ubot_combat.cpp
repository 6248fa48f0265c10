// The soldier's sight, pursuit and guess, aiming and firing, the reload at a
// safe place, and hiding from a grenade.
#include "core/level_control.h"
#include "enemies/ai_helper.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/reactions.h"
#include "enemies/ubot.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"

namespace korvane {

namespace {
const engine::Name kAimState{"Aim"};
const engine::Name kReloadState{"Reload"};
constexpr float kViewAngle = 90;          // degrees either side of the facing
constexpr float kBarkAfterUnseen = 6;     // s
constexpr float kLostAfter = 3;           // s unseen
constexpr float kGuessArrival = 3;        // m
constexpr float kAimHold = 1.5f;          // times the "Aim" clip
constexpr float kKeepTurning = 1;         // s after the last sighting
constexpr float kTurnRate = 5;            // of the frame time, toward the target
constexpr float kFacingTime = 1.5f;       // s a turn toward a target lasts without a sighting
constexpr float kGiveUpReloadPlace = 10;  // s
constexpr float kReloadPlaceArrival = 1.5f;
constexpr float kFarFromThreat = 15;  // m
constexpr float kHideTime = 3;        // s of running to hide
constexpr float kHideArrival = 1;     // m
constexpr int kGuessAreas = 1;        // the walkable area only

// A target that is gone counts as far away.
float DistanceTo(const engine::Transform* self, const engine::Ref<engine::Transform>& target) {
    const engine::Transform* t = target.TryGet();
    // Gives 16 m for a missing target, just past the 15 m limit, so the run to reload and the
    // hiding both end when the threat disappears.
    return t != nullptr ? engine::Distance(self->position(), t->position()) : kFarFromThreat + 1;
}
}  // namespace

// More than a test: a sighting also sets the target, the head look and the destination, and
// restarts the unseen timer. Callers rely on destinationPosition being fresh after true; false
// leaves them as they were.
bool Ubot::FoundEnemy() {
    if (!AIHelper::FoundEnemy(transform(), static_cast<float>(viewDistance), kViewAngle, enemies, FoeTag(foes)))
        return false;
    // Has to be asked before the timer is reset below, or the bark would never come.
    if (lastTimeEnemyWasSeen.Seconds() > kBarkAfterUnseen) {
        if (AISoundManager* voice = soundManager.TryGet()) voice->SearchReaction();
    }
    // The helper leaves its find in a shared static, so it is read right after the call, before
    // another soldier's search can replace it.
    engine::Transform* seen = AIHelper::enemy.TryGet();
    if (seen == nullptr) return false;
    targetObject = seen;
    if (UbotAnimation* ani = aniManager.TryGet()) ani->HeadStartPointTo(seen);
    destinationPosition = Beside(seen);
    lastTimeEnemyWasSeen.Reset();
    return true;
}

// Between the last sighting and 3 s after it, both this and FoundEnemy are false, and a pursuing
// soldier simply keeps running to the last known place.
bool Ubot::LostEnemy() {
    if (lastTimeEnemyWasSeen.Seconds() <= kLostAfter) return false;
    if (UbotAnimation* ani = aniManager.TryGet()) ani->ReleaseHeadTarget();
    return true;
}

void Ubot::StartPursuit() {
    // Such a soldier is led to the player without having seen him.
    if (enemyMustRun) {
        if (engine::GameObject* player = LevelControl::player.TryGet()) {
            targetObject = player->transform();
            destinationPosition = Beside(player->transform());
        }
    }
    // A soldier without a gun pursues as if loaded.
    UbotWeapon* gun = weaponScript.TryGet();
    // Only exactly 0 rounds leads to a reload. A count of -1 still pursues and is dealt with in
    // InAiming.
    if (gun == nullptr || gun->bulletsLeft != 0) {
        enemyIsWaitingAtPlace = false;
        // Turning on the spot disables the agent, so it is enabled again before Disaim resumes it
        // and Navigate gives it a path.
        SetAgentEnabled(true);
        Disaim();
        currentAction.Set(this, &Ubot::Pursuiting);
        SetAgentSpeed(runSpeed);
        Navigate(destinationPosition);
    } else {
        Disaim();
        ReloadWeapon();
    }
}

// An enemy in sight but out of range restarts the pursuit, which renews the path to its new place.
// One unseen for over 3 s is guessed at, unless enemyMustRun keeps the soldier on the player.
void Ubot::Pursuiting() {
    if (FoundEnemy()) {
        if (AIHelper::ArrivedAtPosition(transform()->position(), destinationPosition, attackDistance)) AimWeapon();
        else StartPursuit();
    } else if (LostEnemy()) {
        if (enemyMustRun) StartPursuit();
        else CalculateProbablisticVector();
    }
}

void Ubot::CalculateProbablisticVector() {
    Disaim();
    // If the target is gone, the last destination serves as the guess.
    if (engine::Transform* target = targetObject.TryGet())
        destinationPosition = AIHelper::GetProbablisticPositionOf(target);
    // The path is tried before the soldier sets off: a guess that can't be fully reached ends in a
    // patrol instead of a run to the nearest edge.
    const bool found = engine::NavMesh::CalculatePath(transform()->position(), destinationPosition, kGuessAreas, path);
    if (!found || path.status != engine::NavMeshPathStatus::PathComplete) {
        engine::Log::Message(gameObject()->name() + "'s path is partial or invalid");
        StartPatrol();
        return;
    }
    Navigate(destinationPosition);
    currentAction.Set(this, &Ubot::RunOnProbablisticVector);
}

void Ubot::RunOnProbablisticVector() {
    if (FoundEnemy()) StartPursuit();
    else if (ArrivedAtPosition(kGuessArrival)) StartPatrol();
}

void Ubot::AimWeapon() {
    StopAgent();
    if (UbotAnimation* ani = aniManager.TryGet()) ani->AnimateAiming();
    SetAnimationAimed(true);
    // AimingProcess counts its wait from here; with a clip of 1 s, InAiming follows after 1.5 s.
    lastMoveTimer.Reset();
    currentAction.Set(this, &Ubot::AimingProcess);
}

void Ubot::AimingProcess() {
    // The result is ignored, but the look inside still refreshes target, destination and unseen
    // timer while the gun comes up.
    RotateToTarget();
    if (lastMoveTimer.Seconds() > kAimHold * StateLength(kAimState)) {
        SetAgentSpeed(walkSpeed);
        currentAction.Set(this, &Ubot::InAiming);
    }
}

// With no enemy in sight the time unseen decides: under 1 s the soldier keeps turning, then it
// pursues, and past 3 s it runs to a guess unless enemyMustRun is set.
void Ubot::InAiming() {
    if (FoundEnemy()) {
        lastMoveTimer.Reset();
        if (!AIHelper::ArrivedAtPosition(transform()->position(), destinationPosition, attackDistance)) {
            StartPursuit();
            return;
        }
        RotateToTarget();
        UbotWeapon* gun = weaponScript.TryGet();
        if (gun == nullptr) return;
        if (gun->bulletsLeft >= 0) {
            // The pull after the last round fires nothing and leaves -1.
            if (gun->CanShoot()) gun->Fire(destinationPosition - transform()->position());
        } else {
            // Stored now because the search for a reload place overwrites destinationPosition;
            // Reloading sends the soldier back here.
            if (engine::Transform* target = targetObject.TryGet()) lastActionPosition = target->position();
            reloadAfterDryGun_ = true;
            FindPlaceToReload();
            lastDisturbTime.Reset();
        }
    } else if (lastTimeEnemyWasSeen.Seconds() < kKeepTurning) {
        RotateToTarget();
    } else if (LostEnemy() && !enemyMustRun) {
        CalculateProbablisticVector();
    } else {
        StartPursuit();
    }
}

bool Ubot::RotateToTarget() {
    if (engine::Transform* target = targetObject.TryGet()) {
        engine::Transform* self = transform();
        // Closes a share of the remaining angle each frame: at 50 frames a second 5 * 0.02 = 0.1,
        // so the turn slows as it nears the target.
        const engine::Quaternion toward =
            engine::Slerp(self->rotation(), engine::LookRotation(target->position() - self->position()),
                          kTurnRate * engine::Time::deltaTime());
        const engine::Vector3 own = self->eulerAngles();
        // Only the yaw is taken over, so a target higher or lower doesn't tip the body.
        self->SetEulerAngles({own.x, engine::EulerAngles(toward).y, own.z});
    }
    return FoundEnemy();
}

void Ubot::TurnToTarget(engine::Transform* target) {
    // The agent is off during the turn so that it doesn't steer against the rotation set by hand.
    SetAgentEnabled(false);
    if (UbotAnimation* ani = aniManager.TryGet()) ani->AnimateAiming();
    SetAnimationAimed(true);
    lastMoveTimer.Reset();
    targetObject = target;
    currentAction.Set(this, &Ubot::TurningToTarget);
}

void Ubot::TurningToTarget() {
    RotateToTarget();
    if (FoundEnemy()) {
        // The sighting ends the turn early. Without one, or with a missing target that gives
        // nothing to turn to, the soldier goes back to patrol after 1.5 s.
        StartPursuit();
    } else if (lastMoveTimer.Seconds() > kFacingTime) {
        SetAgentEnabled(true);
        Disaim();
        StartPatrol();
    }
}

// Also sets the run speed and lets the agent move again, so a caller that wants the soldier to
// stand must call StopAgent after it, as ReloadWeapon and GetHit do.
void Ubot::Disaim() {
    SetAgentSpeed(runSpeed);
    if (UbotAnimation* ani = aniManager.TryGet()) ani->AnimateDisaim();
    SetAnimationAimed(false);
    ResumeAgent();
}

void Ubot::FindSafePlace() {
    // Without a patrol group there is no safe place: the destination stays.
    if (engine::GameObject* group = patrolPoints.TryGet())
        destinationPosition = AIHelper::FindSafePlace(transform(), targetObject.TryGet(), group);
    Navigate(destinationPosition);
}

void Ubot::FindPlaceToReload() {
    Disaim();
    // Starts the 10 s that FindingReloadPlace allows for the way.
    lastMoveTimer.Reset();
    FindSafePlace();
    if (ReloadsWhereItStands(reaction)) ReloadWeapon();
    else currentAction.Set(this, &Ubot::FindingReloadPlace);
}

void Ubot::FindingReloadPlace() {
    // FoundEnemy stands after the time and arrival tests, so its changes to target and destination
    // happen only when neither has already ended the run.
    if (lastMoveTimer.Seconds() > kGiveUpReloadPlace || ArrivedAtPosition(kReloadPlaceArrival) || FoundEnemy() ||
        DistanceTo(transform(), targetObject) > kFarFromThreat)
        ReloadWeapon();
}

void Ubot::ReloadWeapon() {
    StopAgent();
    if (UbotAnimation* ani = aniManager.TryGet()) ani->AnimateReloading();
    // Only starts the gun's part of the reload; Reload itself is called in Reloading once the
    // body's clip has run its length.
    if (UbotWeapon* gun = weaponScript.TryGet()) gun->ReloadAni();
    lastMoveTimer.Reset();
    currentAction.Set(this, &Ubot::Reloading);
}

void Ubot::Reloading() {
    if (lastMoveTimer.Seconds() <= StateLength(kReloadState)) return;
    lastMoveTimer.Reset();
    ResumeAgent();
    if (UbotWeapon* gun = weaponScript.TryGet()) gun->Reload();
    // Only a gun that ran dry in a fight leaves a place worth going back to.
    if (reloadAfterDryGun_) {
        // Cleared at once, so a later reload that didn't come from a dry gun ends in a patrol.
        reloadAfterDryGun_ = false;
        destinationPosition = lastActionPosition;
        RunOnSound();
    } else {
        StartPatrol();
    }
}

void Ubot::RunFromGrenade(engine::Transform* grenade) {
    if (Dead()) return;
    lastDisturbTime.Reset();
    // As the target, the grenade is what the safe place is chosen against and what Hiding measures
    // its distance from; once it is gone it counts as far away.
    targetObject = grenade;
    FindPlaceToHide();
}

void Ubot::FindPlaceToHide() {
    lastMoveTimer.Reset();
    Disaim();
    // The destination has to be chosen before the turning data is set, since the soldier turns to
    // its path first and goes on to Hiding after that.
    FindSafePlace();
    SetTurningData();
    currentAction.Set(this, &Ubot::TurningToPath);
    nextAction.Set(this, &Ubot::Hiding);
}

void Ubot::Hiding() {
    if (lastMoveTimer.Seconds() >= kHideTime) StartPursuit();
    else if (ArrivedAtPosition(kHideArrival) || DistanceTo(transform(), targetObject) > kFarFromThreat) StartPatrol();
    else if (FoundEnemy()) FindPlaceToHide();
}

}  // namespace korvane
