// The grenade boss's panic, its two volleys, the damage it takes, the stab
// reactions with the break-out blow, and its death.
#include "core/level_control.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/zil.h"
#include "engine/base/log.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "interface/in_game_gui.h"
#include "player/grenade.h"
#include "player/zil_grenade.h"

namespace korvane {

namespace {
constexpr float kFade = 0.2f;
constexpr float kDirectAbove = 50;  // health above which a panic ends in the aimed volley
constexpr float kAimBelow = 75;     // health below which the aimed volley turns to the player
constexpr float kGrenadeFactor = 0.2f;
constexpr float kOtherFactor = 0.02f;
constexpr float kFirstThrow = 10;  // impulse of the first and second grenade of a volley
constexpr float kSecondThrow = 15;
constexpr float kBloodHeight = 1.2f;
constexpr float kBloodLifetime = 1;
constexpr float kDropLifetime = 10;
constexpr float kBlowReach = 2;  // m
constexpr float kBlowHeight = 1.5f;
constexpr float kBlowPush = 50;
constexpr float kBlowDamage = 50;
constexpr float kCutsceneAfter = 2;  // s after the death
}  // namespace

bool Zil::ClipDone(engine::Name clip) {
    engine::Animation* anim = ani.TryGet();
    return lastActionTimer.Seconds() > (anim != nullptr ? anim->State(clip).length() : 0.0f);
}

void Zil::CrossFade(engine::Name clip) {
    if (engine::Animation* anim = ani.TryGet()) anim->CrossFade(clip, kFade);
}

void Zil::StopAgent() {
    engine::NavMeshAgent* agent = navAgent.TryGet();
    if (agent != nullptr && agent->enabled()) agent->Stop();
}

// It hears exactly while it wanders.
bool Zil::BotCanHear() {
    return !(currentAction == &Zil::PanicProcess || currentAction == &Zil::RandomShotProcess ||
             currentAction == &Zil::DirectFaiahProcess || currentAction == &Zil::GetStabbedProcess ||
             currentAction == &Zil::BreakingOutProcess);
}

// Any noise of another counts, whoever made it.
void Zil::HearSound(const SoundParemeters& sound) {
    if (dead || sound.source.TryGet() == transform() || !BotCanHear()) return;
    StartPanic();
}

void Zil::StartPanic() {
    AISoundManager* voice = soundMngr.TryGet();
    if (engine::AudioSource* source = voice != nullptr ? voice->audioSrc.TryGet() : nullptr)
        if (reactionSound != nullptr) source->PlayOneShot(reactionSound, 1);
    CrossFade(zil_clips::kStartPanic);
    lastActionTimer.Reset();
    currentAction.Set(this, &Zil::PanicProcess);
    StopAgent();
}

void Zil::PanicProcess() {
    RotateToTarget();
    if (!ClipDone(zil_clips::kStartPanic)) return;
    if (health > kDirectAbove) StartDirectFaiah();
    else StartRandomFaiah();
}

void Zil::StartDirectFaiah() {
    CrossFade(zil_clips::kShootDirectly);
    lastActionTimer.Reset();
    currentAction.Set(this, &Zil::DirectFaiahProcess);
}

// While still healthy it throws along its own facing.
void Zil::DirectFaiahProcess() {
    if (health < kAimBelow) RotateToTarget();
    if (ClipDone(zil_clips::kShootDirectly)) Idle();
}

void Zil::StartRandomFaiah() {
    CrossFade(zil_clips::kShootRandom);
    lastActionTimer.Reset();
    currentAction.Set(this, &Zil::RandomShotProcess);
}

void Zil::RandomShotProcess() {
    RotateToTarget();
    if (ClipDone(zil_clips::kShootRandom)) Idle();
}

void Zil::Throw(float impulse) {
    engine::Transform* spot = fireSpot.TryGet();
    KV_FAIL_IF(bulletPrefab == nullptr || spot == nullptr, , "{} has no grenade or launch point to throw from",
               gameObject()->name());
    engine::GameObject* shell = engine::Instantiate(bulletPrefab, spot->position(), spot->rotation());
    ZilGrenade* grenade = shell != nullptr ? shell->GetComponent<ZilGrenade>() : nullptr;
    KV_FAIL_IF(grenade == nullptr, , "{}'s grenade template has no ZilGrenade", gameObject()->name());
    grenade->MakeActive();
    grenade->Throw(spot->forward() * impulse);
}

void Zil::MakeSingleShot() { Throw(kFirstThrow); }

void Zil::SecondShot() { Throw(kSecondThrow); }

// Only the player's hand grenades hurt it much; its own grenades count as any other hit.
void Zil::GetDamage(const DamageParams& d) {
    if (dead) return;
    engine::Transform* source = d.shootSource.TryGet();
    const bool handGrenade = source != nullptr && source->GetComponent<Grenade>() != nullptr;
    health -= d.damage * (handGrenade ? kGrenadeFactor : kOtherFactor);
    GenerateBlood();
    if (BotCanHear()) StartPanic();
    if (health < 0) Kill();
}

void Zil::GenerateBlood() {
    if (bloodSplash == nullptr) return;
    const engine::Vector3 at = transform()->position() + engine::Vector3(0, kBloodHeight, 0);
    if (engine::GameObject* blood = engine::Instantiate(bloodSplash, at, engine::kIdentity))
        engine::Destroy(blood, kBloodLifetime);
}

void Zil::FrontStab(engine::Transform* stabber) { BackStab(stabber); }

// A stab never costs health: calm, it drops a grenade and throws at random;
// busy, it breaks out with a blow.
void Zil::BackStab(engine::Transform* /*stabber*/) {
    if (dead || currentAction == &Zil::GetStabbedProcess || currentAction == &Zil::BreakingOutProcess) return;
    StopAgent();
    if (BotCanHear()) {
        AISoundManager* voice = soundMngr.TryGet();
        if (engine::AudioSource* source = voice != nullptr ? voice->audioSrc.TryGet() : nullptr)
            if (backstabSound != nullptr) source->PlayOneShot(backstabSound, 1);
        GetStabbed();
        GenerateBlood();
    } else {
        HitPlayer();
    }
}

void Zil::GetStabbed() {
    if (grenadeDrop != nullptr) {
        if (engine::GameObject* drop = engine::Instantiate(grenadeDrop, transform()->position(), engine::kIdentity)) {
            // A dropped boss grenade is live: its fuse starts as it falls.
            if (ZilGrenade* live = drop->GetComponent<ZilGrenade>()) live->Throw(engine::Vector3(0.0f));
            engine::Destroy(drop, kDropLifetime);
        }
    }
    CrossFade(zil_clips::kStabReaction);
    lastActionTimer.Reset();
    currentAction.Set(this, &Zil::GetStabbedProcess);
}

void Zil::GetStabbedProcess() {
    if (ClipDone(zil_clips::kStabReaction)) StartRandomFaiah();
}

void Zil::HitPlayer() {
    CrossFade(zil_clips::kBreakOut);
    lastActionTimer.Reset();
    currentAction.Set(this, &Zil::BreakingOutProcess);
}

void Zil::BreakingOutProcess() {
    RotateToTarget();
    if (ClipDone(zil_clips::kBreakOut)) StartDirectFaiah();
}

// The break-out clip's blow: only a player within 2 m is hurt.
void Zil::HurtTarget() {
    engine::Transform* target = targetObject.TryGet();
    if (target == nullptr || engine::Distance(transform()->position(), target->position()) >= kBlowReach) return;
    if (AISoundManager* voice = soundMngr.TryGet()) voice->MeleeHit();
    const DamageParams blow(transform(), target->position() + engine::Vector3(0, kBlowHeight, 0), kBlowPush,
                            kBlowDamage);
    target->gameObject()->SendMessage(kGetDamage, blow, engine::SendMessageOptions::RequireReceiver);
}

// Its last panic still plays out; the cutscene follows once.
void Zil::Kill() {
    if (dead) return;
    dead = true;
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->HideBossHealthBar();
    StartPanic();
    Invoke(kCallCutscene, kCutsceneAfter);
}

void Zil::CallCutscene() {
    AISoundManager* voice = soundMngr.TryGet();
    if (engine::AudioSource* source = voice != nullptr ? voice->audioSrc.TryGet() : nullptr) source->Stop();
    engine::GameObject* scene = cutscene.TryGet();
    KV_FAIL_IF(scene == nullptr, , "{} has no cutscene to start", gameObject()->name());
    scene->SendMessage(kStartCutsceneActions, engine::SendMessageOptions::RequireReceiver);
}

}  // namespace korvane
