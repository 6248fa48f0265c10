// The soldier's reaction to hits, the player's knife, death and revival.
#include "core/damage_params.h"
#include "core/level_control.h"
#include "core/object_pools.h"
#include "enemies/ai_helper.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/reactions.h"
#include "enemies/ubot.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "player/player_messages.h"

namespace korvane {

namespace {
const engine::Name kGetHitState{"GetHit0"};
const engine::Name kBackStabState{"BackStab"};
const engine::Name kFrontStabState{"FrontStab"};
// The two waits add up to 0.9 of the clip: with 2 s the blood comes at 1 s and the stab ends at
// 1.8 s.
constexpr float kBackStabBlood = 0.5f;  // of the "BackStab" clip, then the rest of the wait
constexpr float kBackStabEnd = 0.4f;
constexpr float kFrontStabEnd = 0.9f;  // of the "FrontStab" clip
constexpr float kStabSlide = 0.5f;     // s to reach the stab pose
constexpr float kDeathNoise = 4;       // m
constexpr int kLivingBodies = 8192;
}  // namespace

// The clip for the player's side of the stab is kept in the soldier's own set; without an
// animation component there is none.
engine::AnimationClip* Ubot::ReturnBackstabAnimation() {
    UbotAnimation* ani = aniManager.TryGet();
    return ani != nullptr ? ani->standartAnimations.playerBackStabAni : nullptr;
}

engine::AnimationClip* Ubot::ReturnFrontstabAnimation() {
    UbotAnimation* ani = aniManager.TryGet();
    return ani != nullptr ? ani->standartAnimations.playerFrontStabAni : nullptr;
}

void Ubot::GetHit(engine::Transform* shooter) {
    if (Dead()) return;
    if (HitOnlyTurnsWhenCalm(reaction)) {
        // In other states such a soldier keeps doing what it did, but the hit clip and the sound
        // below still play.
        if (currentAction == &Ubot::Patroling || currentAction == &Ubot::Idling) TurnToTarget(shooter);
    } else {
        Disaim();
        lastMoveTimer.Reset();
        currentAction.Set(this, &Ubot::GettingHit);
        // Has to follow Disaim, which sets the agent moving again.
        StopAgent();
        engine::GameObject* player = LevelControl::player.TryGet();
        targetObject = enemyMustRun && player != nullptr ? player->transform() : shooter;
    }
    if (UbotAnimation* ani = aniManager.TryGet()) ani->AnimateGettingHit();
    if (AISoundManager* voice = soundManager.TryGet()) voice->HitSound();
}

void Ubot::GettingHit() {
    // "GetHit0" sets the wait even when "GetHit1" was the clip picked.
    if (lastMoveTimer.Seconds() <= StateLength(kGetHitState)) return;
    ResumeAgent();
    lastDisturbTime.Reset();
    if (FoundEnemy()) {
        StartPursuit();
    } else {
        SetAgentSpeed(runSpeed);
        // If the shooter is gone by now, the turn has no target and ends in a patrol after its 1.5
        // s.
        TurnToTarget(targetObject.TryGet());
    }
}

bool Ubot::BeginStab(engine::Transform* stabber, bool front) {
    // Refused before anything is changed, so the stab routines can end on false without calling
    // EndStab.
    if (Dead() || stabber == nullptr) return false;
    // Off while the two bodies are drawn together; EndStab enables it again on both outcomes.
    if (engine::Collider* own = thisCollider.TryGet()) own->SetEnabled(false);
    UbotAnimation* ani = aniManager.TryGet();
    // Otherwise LateUpdate would go on turning the head over the stab clip.
    if (ani != nullptr) ani->ReleaseHeadTarget();
    // Keeps the soldier from acting on its own during the stab; BotCanHear also counts Wait as
    // deaf.
    currentAction.Set(this, &Ubot::Wait);
    StopAgent();
    // An active agent would hold the body against the slide to the stab pose.
    SetAgentEnabled(false);
    if (ani != nullptr) {
        if (front) ani->AnimateFrontStab();
        else ani->AnimateBackStab();
    }
    if (front) LerpPosRotInv(stabber);
    else LerpPosRot(stabber);
    return true;
}

void Ubot::EndStab(engine::Transform* stabber, bool survives, bool bloodAfterKill) {
    UbotAnimation* ani = aniManager.TryGet();
    if (survives) {
        SetAgentEnabled(true);
        ResumeAgent();
        // Comes before the turn: it sets the mode to Free, which would undo the aimed stance
        // TurnToTarget takes.
        if (ani != nullptr) ani->ReviveAnimations();
        TurnToTarget(stabber);
    } else {
        if (engine::Animation* clips = ani != nullptr ? ani->thisAnimation.TryGet() : nullptr) clips->Stop();
        MainDamageReciever* rec = mainDamageRec.TryGet();
        if (rec != nullptr) rec->Kill();
        // Only the front stab asks for blood here; the back stab has already bled halfway through
        // its clip.
        if (rec != nullptr && bloodAfterKill) rec->GenerateBlood();
        // Leaves the stab clips faded out and the mode at Free, so a later revival doesn't begin
        // in the stab.
        if (ani != nullptr) ani->ReviveAnimations();
    }
    if (engine::Collider* own = thisCollider.TryGet()) own->SetEnabled(true);
}

engine::Routine Ubot::BackStab(engine::Transform* stabber) {
    // The stabber may be destroyed during the waits, so it is held by a reference that can be
    // tested afterwards and not by the bare pointer.
    const engine::Ref<engine::Transform> from(stabber);
    if (!BeginStab(stabber, false)) co_return;
    const float length = StateLength(kBackStabState);
    co_await engine::WaitForSeconds(kBackStabBlood * length);
    if (MainDamageReciever* rec = mainDamageRec.TryGet()) rec->GenerateBlood();
    co_await engine::WaitForSeconds(kBackStabEnd * length);
    EndStab(from.TryGet(), !StabKills(stabReaction, false), false);
}

engine::Routine Ubot::FrontStab(engine::Transform* stabber) {
    const engine::Ref<engine::Transform> from(stabber);
    if (!BeginStab(stabber, true)) co_return;
    co_await engine::WaitForSeconds(kFrontStabEnd * StateLength(kFrontStabState));
    // The blood goes with the kill, so a soldier who survives the front stab doesn't bleed.
    EndStab(from.TryGet(), !StabKills(stabReaction, true), true);
}

void Ubot::LerpPosRot(engine::Transform* stabber) {
    // A unit vector from stabber to soldier. With the stabber at x = 0 and the soldier at x = 3 it
    // is (1, 0, 0): the soldier slides to x = 1 and looks along +x, its back to the stabber.
    const engine::Vector3 d = engine::Normalized(transform()->position() - stabber->position());
    stabRotation = engine::LookRotation(d);
    startStabRotation = transform()->rotation();
    startStabPosition = transform()->position();
    stabPosition = stabber->position() + d;
    stabRotationTimer.Reset();
    stabInProcess = true;
}

void Ubot::LerpPosRotInv(engine::Transform* stabber) {
    // Takes over position, timer and start pose, then replaces only the goal rotation, so the
    // soldier faces the stabber from the same 1 m.
    LerpPosRot(stabber);
    stabRotation = engine::LookRotation(engine::Normalized(stabber->position() - stabPosition));
}

void Ubot::LerpingPosRot() {
    const float t = stabRotationTimer.Seconds();
    if (t >= kStabSlide) {
        stabInProcess = false;
        return;
    }
    // The 2 is one over kStabSlide and must change with it: at 0.25 s the slide is half done.
    const float f = 2 * t;
    transform()->SetPositionAndRotation(engine::Lerp(startStabPosition, stabPosition, f),
                                        engine::Lerp(startStabRotation, stabRotation, f));
}

void Ubot::KillMain() {
    // Keeps a second kill from dropping another weapon and sounding the death again.
    if (Dead()) return;
    UbotWeapon* gun = weaponScript.TryGet();
    if (gun != nullptr) gun->TurnLightOff();
    if (UbotAnimation* ani = aniManager.TryGet()) ani->ReleaseHeadTarget();
    if (AISoundManager* voice = soundManager.TryGet()) voice->DieSound();
    // The group is given up here, which is why MainRevive has to set the patrol points again.
    patrolPoints = nullptr;
    currentAction.Set(this, &Ubot::Wait);
    // Stop is called only on an agent that is still enabled; a stab has already disabled it before
    // the kill.
    if (engine::NavMeshAgent* agent = Agent(); agent && agent->isActiveAndEnabled()) agent->Stop();
    SetAgentEnabled(false);
    if (ObjectPools* pools = globalPool.TryGet(); pools && gun)
        pools->DropWeapon(static_cast<int>(gun->weaponType), transform()->position());
    // Drops calls still waiting on a delay, so none of them acts on a dead soldier.
    CancelInvoke();
    if (engine::Transform* shadow = blobShadow.TryGet()) shadow->gameObject()->SetActive(false);
    LoudSphere(kDeathNoise);
}

void Ubot::LoudSphere(float radius) {
    // The soldier itself is the source, and HearSound ignores a noise from its own transform, so
    // its own collider in the sphere does no harm.
    const SoundParemeters noise(transform(), 1);
    for (engine::Collider* c : engine::Physics::OverlapSphere(transform()->position(), radius, kLivingBodies))
        c->gameObject()->SendMessage(kHearSound, noise, engine::SendMessageOptions::DontRequireReceiver);
}

void Ubot::MainRevive() {
    if (MainDamageReciever* rec = mainDamageRec.TryGet()) rec->Revive();
    if (UbotWeapon* gun = weaponScript.TryGet()) gun->Reload();
    // Death may have cut off a reload after a dry gun; left set, the flag would send the next
    // reload back to a place from the former life.
    reloadAfterDryGun_ = false;
    // Must come before the search for a point, as the group was cleared at death.
    SetPatrolPoints();
    // Without a point the soldier keeps its destination and still comes back.
    if (engine::Transform* point = AIHelper::GetNextPatrolPoint(patrolPoints.TryGet(), transform())) {
        targetObject = point;
        destinationPosition = point->position();
    }
    if (engine::Transform* shadow = blobShadow.TryGet()) shadow->gameObject()->SetActive(true);
    if (UbotAnimation* ani = aniManager.TryGet()) {
        // Starts "Stay" again, which EndStab stopped along with the other clips, and takes a new
        // yaw baseline for the place of revival.
        ani->AssignAnimations();
        ani->ReviveAnimations();
    }
    Idle();
}

}  // namespace korvane
