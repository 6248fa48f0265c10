/*
 * Runs a close-range fighter on Ubot's currentAction: Pursuiting picks a blow or a leap by
 * distance and speed, the attack state tries to hurt once partway through its clip, and
 * StartPursuit then takes over again. Both attacks use lastMoveTimer as their clock and damageDone
 * as their once-only mark, and both are reset when an attack begins. FrontStab steps out of this
 * loop as a coroutine that parks the state on Wait and ends in a renewed pursuit or in Kill. Much
 * of the rest, such as set-up and death, is handed to the melee functions.
 */
#include "enemies/melee_guy_ubot_ext.h"

#include <string>
#include "core/core_messages.h"  // the base registers its messages from here, first

#include "enemies/ai_sound_manager.h"
#include "enemies/enemy_messages.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/melee_guy_ubot_ext_common.h"
#include "enemies/ubot_animation.h"
#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

namespace {
const char* const kHead = "metarig/hips/spine/chest/neck/head";
const engine::Name kJumpAttack{"MgJumpAttack"};
const engine::Name kAttack01{"Attack01"};
const engine::Name kDodge{"MgFrontStabDodge"};
const engine::Name kFrontStabState{"FrontStab"};
constexpr int kAttackLayer = 16;
constexpr int kDodgeLayer = 20;
constexpr float kStrikeReach = 1;  // m to the destination
constexpr float kLeapReach = 3;
constexpr float kLeapSpeed = 3;     // m/s
constexpr float kLeapHitAt = 0.7f;  // of the leap clip
constexpr float kBlowHitAt = 0.5f;  // of "Attack01"
constexpr float kDodgeHealth = 50;  // above it the knife is dodged
constexpr float kDodgeCost = 50;
}  // namespace

KV_REGISTER(MeleeGuyUbotExt) {
    t.Field("damage", &MeleeGuyUbotExt::damage)
        .Field("jumpAttackAnimation", &MeleeGuyUbotExt::jumpAttackAnimation)
        .Field("simpleAttackAnimation01", &MeleeGuyUbotExt::simpleAttackAnimation01)
        .Field("simpleAttackAnimation02", &MeleeGuyUbotExt::simpleAttackAnimation02)
        .Field("frontStabDodgeAnimation", &MeleeGuyUbotExt::frontStabDodgeAnimation)
        .Field("playerStabDodgeAnimation", &MeleeGuyUbotExt::playerStabDodgeAnimation);
    KV_STATE(MeleeGuyUbotExt, AttackingInAir);
    KV_STATE(MeleeGuyUbotExt, MakingSimpleAttack);
}

// Without an Animation the length is 0, so waits and attacks run out at once instead of hanging.
float MeleeGuyUbotExt::Length(engine::Name state) const {
    auto* anim = GetComponent<engine::Animation>();
    return anim != nullptr ? anim->State(state).length() : 0.0f;
}

// The health test must stay the same as in FrontStab, or the clip handed out would not match the
// branch taken there. Exactly 50 is not a dodge in either.
engine::AnimationClip* MeleeGuyUbotExt::ReturnFrontstabAnimation() {
    const auto* rec = mainDamageRec.TryGet();
    if (rec != nullptr && rec->health > kDodgeHealth) return playerStabDodgeAnimation;
    const auto* ani = aniManager.TryGet();
    return ani != nullptr ? ani->standartAnimations.playerFrontStabAni : nullptr;
}

void MeleeGuyUbotExt::PickMask() {
    if (!randomPart || mask.empty()) return;
    auto* filter = randomPart->GetComponent<engine::MeshFilter>();
    randomPartMeshFilter = filter;
    if (filter != nullptr)
        filter->SetMesh(mask[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(mask.size())))]);
}

void MeleeGuyUbotExt::OnFirstStart() {
    // The order matters: FirstStartBegin finds aniManager, which ManualSetup is called on,
    // FirstStartEnd then reads the turn time from it, and mainDamageRec is filled there for the
    // last step.
    melee::FirstStartBegin(*this);
    if (auto* ani = aniManager.TryGet()) ani->ManualSetup();
    PickMask();
    melee::FirstStartEnd(*this, kHead);
    // The mask is what disappears at death and comes back at revival.
    if (auto* rec = mainDamageRec.TryGet(); rec != nullptr && randomPart) rec->weapon = randomPart;
}

void MeleeGuyUbotExt::Start() {
    Ubot::Start();
    AddCustomAnimations();
}

void MeleeGuyUbotExt::AddCustomAnimations() {
    auto* ani = aniManager.TryGet();
    if (ani == nullptr) return;
    ani->AssignCustomAnimation(jumpAttackAnimation, kAttackLayer);
    ani->AssignCustomAnimation(simpleAttackAnimation01, kAttackLayer);
    ani->AssignCustomAnimation(simpleAttackAnimation02, kAttackLayer);
    ani->AssignCustomAnimation(frontStabDodgeAnimation, kDodgeLayer);
}

void MeleeGuyUbotExt::Patroling() { melee::Patroling(*this); }

// The false leaves a stopped agent stopped, which is why AttackingInAir resumes it before coming
// here.
void MeleeGuyUbotExt::StartPursuit() { melee::StartPursuit(*this, false); }

void MeleeGuyUbotExt::Pursuiting() {
    RotateToTarget();
    if (!FoundEnemy()) {
        melee::PursuitUnseen(*this);
        return;
    }
    const auto* agent = navAgent.TryGet();
    const float speed = agent != nullptr ? engine::Magnitude(agent->velocity()) : 0.0f;
    // The shorter reach is tested first, otherwise a running fighter would leap at a target
    // already within 1 m. At 2 m it leaps only when moving faster than walkSpeed; a slower one
    // starts the pursuit again.
    if (melee::Near(*this, kStrikeReach)) {
        MakeSimpleAttack();
    } else if (speed > walkSpeed && melee::Near(*this, kLeapReach)) {
        MakeJumpAttack();
    } else {
        StartPursuit();
    }
}

void MeleeGuyUbotExt::TurnToTarget(engine::Transform* target) { melee::TurnToTarget(*this, target); }

void MeleeGuyUbotExt::Disaim() {}

void MeleeGuyUbotExt::MakeJumpAttack() {
    // The route is stopped because AttackingInAir moves the agent itself, straight ahead.
    if (auto* agent = navAgent.TryGet()) agent->Stop();
    damageDone = false;
    if (auto* voice = soundManager.TryGet()) voice->MeleeGuyJumpAttack();
    if (auto* anim = GetComponent<engine::Animation>()) anim->CrossFade(kJumpAttack, 0.1f);
    currentAction.Set(this, &MeleeGuyUbotExt::AttackingInAir);
    lastMoveTimer.Reset();
}

void MeleeGuyUbotExt::AttackingInAir() {
    if (auto* agent = navAgent.TryGet()) agent->Move(transform()->forward() * kLeapSpeed * engine::Time::deltaTime());
    RotateToTarget();
    const float elapsed = lastMoveTimer.Seconds();
    const float length = Length(kJumpAttack);
    // With a clip of 1 s the hit falls after 0.7 s and the pursuit resumes after 1 s, by when the
    // leap has asked for about 3 m of movement. damageDone is set even if HurtTarget finds nobody
    // in reach, so a leap gets one try.
    if (elapsed > kLeapHitAt * length && !damageDone) {
        HurtTarget();
        damageDone = true;
        return;
    }
    if (elapsed > length) {
        if (auto* agent = navAgent.TryGet()) agent->Resume();
        StartPursuit();
    }
}

void MeleeGuyUbotExt::MakeSimpleAttack() {
    damageDone = false;
    // The upper bound is not drawn, so n is 1 or 2, and the voice and the clip name get the same
    // number.
    const int n = engine::Random::Range(1, 3);
    if (auto* voice = soundManager.TryGet()) voice->MeleeGuyAttack(n);
    if (auto* anim = GetComponent<engine::Animation>())
        anim->CrossFade(engine::Name("Attack0" + std::to_string(n)), 0.2f);
    currentAction.Set(this, &MeleeGuyUbotExt::MakingSimpleAttack);
    lastMoveTimer.Reset();
}

void MeleeGuyUbotExt::MakingSimpleAttack() {
    RotateToTarget();
    // Both blows keep the first blow's timing.
    const float elapsed = lastMoveTimer.Seconds();
    const float length = Length(kAttack01);
    if (elapsed > kBlowHitAt * length && !damageDone) {
        HurtTarget();
        damageDone = true;
        return;
    }
    if (elapsed > length) StartPursuit();
}

void MeleeGuyUbotExt::HurtTarget() {
    melee::HurtTarget(*this, static_cast<float>(damage), engine::SendMessageOptions::RequireReceiver);
}

void MeleeGuyUbotExt::LoudSphere(float radius, float panicForce) { melee::LoudSphere(*this, radius, panicForce); }

engine::Routine MeleeGuyUbotExt::FrontStab(engine::Transform* stabber) {
    auto* rec = mainDamageRec.TryGet();
    auto* anim = GetComponent<engine::Animation>();
    const bool dodges = rec != nullptr && rec->health > kDodgeHealth;
    if (dodges) {
        if (auto* voice = soundManager.TryGet()) voice->HitSound();
    }
    // From here until the stab is over, the pursuit and attack states no longer run and the agent
    // no longer steers the body.
    currentAction.Set(this, &Ubot::Wait);
    if (auto* agent = navAgent.TryGet()) agent->SetEnabled(false);
    if (dodges) {
        if (anim != nullptr) {
            anim->Rewind(kDodge);
            anim->CrossFade(kDodge, 0.2f);
        }
        LerpPosRotInv(stabber);
        co_await engine::WaitForSeconds(Length(kDodge));
        // Components are looked up again after the wait, since they may have gone in the meantime.
        // The cost is taken straight from health, so Kill is not run here: a dodge at 80 leaves
        // 30, and the next front stab then takes the deadly branch.
        if (auto* r = mainDamageRec.TryGet()) {
            r->health -= kDodgeCost;
            r->GenerateBlood();
        }
        if (auto* a = GetComponent<engine::Animation>()) a->Blend(kDodge, 0, 0.2f);
        if (auto* agent = navAgent.TryGet()) agent->SetEnabled(true);
        StartPursuit();
        co_return;
    }
    auto* ani = aniManager.TryGet();
    if (ani != nullptr) {
        ani->ReleaseHeadTarget();
        ani->AnimateFrontStab();
    }
    LerpPosRotInv(stabber);
    co_await engine::WaitForSeconds(Length(kFrontStabState));
    if (auto* r = mainDamageRec.TryGet()) {
        r->Kill();
        r->GenerateBlood();
    }
    if (auto* a = aniManager.TryGet()) a->ReviveAnimations();
}

void MeleeGuyUbotExt::KillMain() { melee::KillMain(*this); }

// Undoes KillMain, which dropped the patrol points and hid the shadow. PickMask runs before Revive
// so that the new mask is in place when Revive shows the part again, and Idle comes last, once
// health, physics and clips are restored.
void MeleeGuyUbotExt::MainRevive() {
    SetPatrolPoints();
    PickMask();
    if (auto* rec = mainDamageRec.TryGet()) rec->Revive();
    if (auto* shadow = blobShadow.TryGet()) shadow->gameObject()->SetActive(true);
    if (auto* ani = aniManager.TryGet()) {
        ani->AssignAnimations();
        ani->ReviveAnimations();
    }
    Idle();
}

}  // namespace korvane
