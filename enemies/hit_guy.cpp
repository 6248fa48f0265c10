/*
 * Drives a soldier that fights with its fists, handing much of the work to the shared melee
 * helpers. Pursuiting picks between searching, chasing and MakeSimpleAttack, which starts a random
 * clip; MakingSimpleAttack then waits for that clip's length and returns to the pursuit. Damage
 * takes a separate path, through the HurtTarget message. FrontStab is a coroutine that holds the
 * bot still for the stab and then either kills it or lets it go on, and MainRevive brings a dead
 * one back.
 */
#include "enemies/hit_guy.h"

#include <fmt/format.h>

#include "core/core_messages.h"  // the base registers its messages from here, first

#include "enemies/ai_sound_manager.h"
#include "enemies/enemy_messages.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/melee_guy_ubot_ext_common.h"
#include "enemies/ubot_animation.h"
#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

namespace {
const char* const kLeftLeg = "metarig/Hips/LeftUpLeg";
const char* const kRightLeg = "metarig/Hips/RightUpLeg";
const char* const kSpine = "metarig/Hips/Spine";
const char* const kHead = "metarig/Hips/Spine/Spine1/Spine2/Neck/Head";
const engine::Name kFrontStabState{"FrontStab"};
constexpr int kAttackLayer = 16;
constexpr float kPunchReach = 1.5f;  // m to the destination
constexpr float kStabOutcomeAt = 0.9f;
}  // namespace

KV_REGISTER(HitGuy) {
    t.Field("damage", &HitGuy::damage)
        .Field("attackAnimations", &HitGuy::attackAnimations)
        .Method(kHurtTarget, &HitGuy::HurtTarget);
    KV_STATE(HitGuy, MakingSimpleAttack);
}

void HitGuy::OnFirstStart() {
    melee::FirstStartBegin(*this);
    if (auto* ani = aniManager.TryGet()) {
        engine::Transform* self = transform();
        // This rig's bones are filled in before ManualSetupLegacy runs, and the whole step sits
        // between the two shared halves of the first start.
        ani->lLeg = self->Find(kLeftLeg);
        ani->rLeg = self->Find(kRightLeg);
        ani->spine = self->Find(kSpine);
        ani->head = self->Find(kHead);
        ani->ManualSetupLegacy();
    }
    melee::FirstStartEnd(*this, kHead);
}

void HitGuy::Start() {
    Ubot::Start();
    AddCustomAnimations();
}

void HitGuy::AddCustomAnimations() {
    auto* ani = aniManager.TryGet();
    if (ani == nullptr) return;
    KV_WARN_IF(attackAnimations.empty(), "'{}' has no punch clips: it chases without striking", gameObject()->name());
    for (engine::AnimationClip* clip : attackAnimations) ani->AssignCustomAnimation(clip, kAttackLayer);
}

void HitGuy::Patroling() { melee::Patroling(*this); }

void HitGuy::StartPursuit() { melee::StartPursuit(*this, true); }

void HitGuy::Pursuiting() {
    // Sight is tested before distance, so a bot that stands within reach but sees no enemy does
    // not punch.
    if (!FoundEnemy()) {
        melee::PursuitUnseen(*this);
    } else if (melee::Near(*this, kPunchReach)) {
        MakeSimpleAttack();
    } else {
        StartPursuit();
    }
}

void HitGuy::TurnToTarget(engine::Transform* target) { melee::TurnToTarget(*this, target); }

// There is no gun to lower; the empty override keeps the base version from running.
void HitGuy::Disaim() {}

void HitGuy::MakeSimpleAttack() {
    if (attackAnimations.empty()) {
        // Nothing to strike with: keep after the target instead of standing.
        StartPursuit();
        return;
    }
    // With three clips the draw is 0, 1 or 2. The same index goes to the voice, so reordering
    // `attackAnimations` also changes the number sent with each clip.
    const int i = engine::Random::Range(0, static_cast<int>(attackAnimations.size()));
    engine::AnimationClip* clip = attackAnimations[static_cast<std::size_t>(i)];
    if (auto* voice = soundManager.TryGet()) voice->MeleeGuyAttack(i);
    // Stays 0 when there is no Animation or the clip is null, so the attack ends almost at once
    // instead of waiting for the previous punch's length.
    animationTime = 0;
    if (auto* anim = GetComponent<engine::Animation>(); anim != nullptr && clip != nullptr) {
        const engine::Name state(clip->name());
        anim->CrossFade(state, 0.1f);
        animationTime = anim->State(state).length();
    }
    currentAction.Set(this, &HitGuy::MakingSimpleAttack);
    lastMoveTimer.Reset();
}

void HitGuy::MakingSimpleAttack() {
    RotateToTarget();
    // A clip of 1.2 s keeps the bot turning to its target until the timer passes 1.2 s; no harm is
    // done from here.
    if (lastMoveTimer.Seconds() > animationTime) StartPursuit();
}

void HitGuy::HurtTarget() {
    melee::HurtTarget(*this, static_cast<float>(damage), engine::SendMessageOptions::DontRequireReceiver);
}

void HitGuy::LoudSphere(float radius, float panicForce) { melee::LoudSphere(*this, radius, panicForce); }

engine::Routine HitGuy::FrontStab(engine::Transform* stabber) {
    auto* rec = mainDamageRec.TryGet();
    if (rec != nullptr && rec->dead) co_return;
    auto* anim = GetComponent<engine::Animation>();
    if (anim != nullptr) anim->Stop();
    auto* ani = aniManager.TryGet();
    if (ani != nullptr) ani->ReleaseHeadTarget();
    currentAction.Set(this, &Ubot::Wait);
    if (auto* agent = navAgent.TryGet()) {
        if (agent->enabled()) agent->Stop();
        // With the agent off, navigation cannot move the bot while it is lined up with the
        // stabber.
        agent->SetEnabled(false);
    }
    if (ani != nullptr) ani->AnimateFrontStab();
    LerpPosRotInv(stabber);
    const float length = anim != nullptr ? anim->State(kFrontStabState).length() : 0.0f;
    // The stabber may be destroyed during the wait, so it is held by a Ref and not by the raw
    // pointer.
    const engine::Ref<engine::Transform> by = stabber;
    // A 2 s clip gives its outcome after 1.8 s; without an Animation the wait is 0 s.
    co_await engine::WaitForSeconds(kStabOutcomeAt * length);
    // Components are looked up again after the wait, since pointers taken before it may no longer
    // be valid.
    ani = aniManager.TryGet();
    // These two reactions survive a stab from the front: the agent is enabled before it resumes,
    // and the bot turns to the stabber. Other values go on to the kill below.
    if (stabReaction == StabReactions::BackOnly || stabReaction == StabReactions::Ignore) {
        if (auto* agent = navAgent.TryGet()) {
            agent->SetEnabled(true);
            agent->Resume();
        }
        if (ani != nullptr) ani->ReviveAnimations();
        TurnToTarget(by.TryGet());
        co_return;
    }
    if (auto* a = GetComponent<engine::Animation>()) a->Stop();
    if (auto* r = mainDamageRec.TryGet()) {
        r->Kill();
        r->GenerateBlood();
    }
    if (ani != nullptr) ani->ReviveAnimations();
}

void HitGuy::KillMain() { melee::KillMain(*this); }

void HitGuy::MainRevive() {
    SetPatrolPoints();
    if (auto* rec = mainDamageRec.TryGet()) rec->Revive();
    if (auto* agent = navAgent.TryGet()) agent->SetEnabled(true);
    if (auto* shadow = blobShadow.TryGet()) shadow->gameObject()->SetActive(true);
    if (auto* ani = aniManager.TryGet()) {
        ani->AssignAnimations();
        ani->ReviveAnimations();
    }
    // Comes last so that the bot has its health, agent and clips back before it starts to act.
    Idle();
}

}  // namespace korvane
