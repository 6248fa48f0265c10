/*
 * Adds a grenade throw to the base soldier's cycle of states. Start makes one inactive grenade,
 * and AimWeapon rolls for a throw in place of aiming. ThrowGrenade starts the clip and the timer,
 * ThrowingGrenade releases the grenade halfway through, and EndThrowingGrenade goes back to the
 * pursuit when the clip's time is up. Both states read `lastMoveTimer`, so nothing may reset it
 * between them. The reactions to sounds, hits and death check the current state or the `dead` flag
 * before they interfere.
 */
#include "enemies/grom_special_ubot.h"

#include <fmt/format.h>

#include "core/core_messages.h"  // the base registers its messages from here, first

#include "core/object_pools.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "player/grenade.h"

namespace korvane {

namespace {
const engine::Name kThrowState{"GSpecThrowGrenade"};
const char* const kHandPath = "metarig/hips/spine/chest/shoulder_R/upper_arm_R/forearm_R/hand_R/Bone";
const char* const kGrenadeTemplate = "Prefabs/Weapons/Grenade";
constexpr int kThrowLayer = 30;
constexpr int kThrowChance = 40;   // in 100
constexpr float kThrowPause = 10;  // s of game time between throws
constexpr float kThrowSpeed = 8;
constexpr float kFumbledSpeed = 1;      // a hit in the wind-up drops it close by
constexpr float kReleaseAt = 0.5f;      // of the throw clip
constexpr int kGrenadeDropChance = 51;  // in 100
constexpr int kGrenadePickup = 9;
const engine::Vector3 kThrowLift{0, 0.3f, 0};
}  // namespace

KV_REGISTER(GromSpecialUbot) {
    t.Field("throwGrenadeAnimation", &GromSpecialUbot::throwGrenadeAnimation)
        .Field("grenadeSpeed", &GromSpecialUbot::grenadeSpeed);
    KV_STATE(GromSpecialUbot, ThrowingGrenade);
    KV_STATE(GromSpecialUbot, EndThrowingGrenade);
}

// The derived-class member pointer is cast to the stored method type so that the two can be
// compared; the inherited states are compared with == directly, as in HearSound.
bool GromSpecialUbot::InState(void (GromSpecialUbot::*state)()) const {
    return currentAction.method() == static_cast<VoidFunction::Method>(state);
}

void GromSpecialUbot::Start() {
    Ubot::Start();
    if (auto* ani = aniManager.TryGet()) ani->AssignCustomAnimation(throwGrenadeAnimation, kThrowLayer);
    hand = transform()->Find(kHandPath);
    const auto* tpl = engine::Resources::Load<engine::Template>(kGrenadeTemplate);
    // A missing template does not stop the bot: `grenade` stays empty, and a throw then only plays
    // its clip and logs a warning.
    if (tpl == nullptr) {
        engine::Log::Error(fmt::format("'{}' has no \"{}\" to throw", gameObject()->name(), kGrenadeTemplate));
        return;
    }
    engine::Transform* from = hand ? hand.TryGet() : transform();
    grenade = engine::Instantiate(tpl, from->position(), engine::kIdentity);
    if (auto* g = grenade.TryGet()) {
        grenadeScript = g->GetComponent<Grenade>();
        g->SetActive(false);
    }
}

void GromSpecialUbot::AimWeapon() {
    // Draws 0 to 39 pass, so 40 in 100 calls may throw, and only when the pause is over too.
    // `lastGrenadeTime` starts at 0, which also rules out a throw in the first 10 s of game time.
    const int draw = engine::Random::Range(0, 100);
    if (draw < kThrowChance && engine::Time::time() - lastGrenadeTime > kThrowPause) {
        ThrowGrenade(kThrowSpeed);
        return;
    }
    Ubot::AimWeapon();
}

void GromSpecialUbot::ThrowGrenade(float speed) {
    // The pause is counted from the start of the wind-up, not from the release.
    lastGrenadeTime = engine::Time::time();
    if (auto* agent = navAgent.TryGet(); agent != nullptr && agent->enabled()) agent->Stop();
    if (auto* anim = GetComponent<engine::Animation>()) anim->CrossFade(kThrowState, 0.1f);
    lastMoveTimer.Reset();
    grenadeSpeed = speed;
    currentAction.Set(this, &GromSpecialUbot::ThrowingGrenade);
}

void GromSpecialUbot::ThrowingGrenade() {
    RotateToTarget();
    auto* anim = GetComponent<engine::Animation>();
    const float length = anim != nullptr ? anim->State(kThrowState).length() : 0.0f;
    // A 2 s clip releases the grenade once more than 1 s has passed. Without an Animation the
    // length is 0, so the release comes as soon as the timer is above 0.
    if (!(lastMoveTimer.Seconds() > kReleaseAt * length)) return;
    // The state changes before the grenade is checked, so a bot without one still finishes the
    // throw instead of staying here and logging the warning again on each step.
    currentAction.Set(this, &GromSpecialUbot::EndThrowingGrenade);
    engine::GameObject* g = grenade.TryGet();
    Grenade* script = grenadeScript.TryGet();
    if (g == nullptr || script == nullptr) {
        // Thrown already, or never made: the throw goes through without one.
        engine::Log::Warning(fmt::format("'{}' has no grenade in hand", gameObject()->name()));
        return;
    }
    engine::Transform* from = hand ? hand.TryGet() : transform();
    g->transform()->SetPosition(from->position());
    g->SetActive(true);
    // The direction is not normalised: facing +z at speed 8 gives (0, 2.4, 8), and a fumbled throw
    // at speed 1 gives (0, 0.3, 1).
    script->Throw((transform()->forward() + kThrowLift) * grenadeSpeed);
}

void GromSpecialUbot::EndThrowingGrenade() {
    auto* anim = GetComponent<engine::Animation>();
    const float length = anim != nullptr ? anim->State(kThrowState).length() : 0.0f;
    // The timer still runs from the start of the throw, so a 2 s clip ends about 1 s after the
    // release.
    if (!(lastMoveTimer.Seconds() > length)) return;
    StartPursuit();
    if (anim != nullptr) anim->Rewind(kThrowState);
}

void GromSpecialUbot::HearSound(const SoundParemeters& p) {
    const auto* rec = mainDamageRec.TryGet();
    if (rec != nullptr && rec->dead) return;
    engine::Transform* source = p.source.TryGet();
    // The bot does not react to its own noise, nor to a sound whose source is gone.
    if (source == nullptr || source == transform()) return;
    // A bot in one of these states carries on: the sound changes neither its target nor its
    // destination.
    if (InState(&GromSpecialUbot::ThrowingGrenade) || InState(&GromSpecialUbot::EndThrowingGrenade) ||
        currentAction == &Ubot::Wait || currentAction == &Ubot::Pursuiting || currentAction == &Ubot::TurningToTarget ||
        currentAction == &Ubot::AimingProcess || currentAction == &Ubot::GettingHit ||
        currentAction == &Ubot::Reloading || currentAction == &Ubot::FindingReloadPlace)
        return;
    targetObject = source;
    destinationPosition = source->position();
    // A calm bot goes through the confusion routine first, while one already disturbed restarts
    // its disturbance timer and runs to the sound at once.
    if (completelyCalm) {
        StartCoroutine(GetConfused());
    } else {
        lastDisturbTime.Reset();
        RunOnSound();
    }
}

void GromSpecialUbot::GetHit(engine::Transform* shooter) {
    const auto* rec = mainDamageRec.TryGet();
    if (rec != nullptr && rec->dead) return;
    // A hit during the wind-up does not break off the throw; it only lowers the speed that the
    // release will read, and the target stays as it was. After the release the state is
    // EndThrowingGrenade, so a hit then takes the other branch and interrupts the bot like any
    // other.
    if (InState(&GromSpecialUbot::ThrowingGrenade)) {
        grenadeSpeed = kFumbledSpeed;
    } else {
        Disaim();
        lastMoveTimer.Reset();
        currentAction.Set(this, &Ubot::GettingHit);
        if (auto* agent = navAgent.TryGet(); agent != nullptr && agent->enabled()) agent->Stop();
        targetObject = shooter;
    }
    if (auto* ani = aniManager.TryGet()) ani->AnimateGettingHit();
}

void GromSpecialUbot::KillMain() {
    const auto* rec = mainDamageRec.TryGet();
    // This makes a second call harmless, so a body drops one pickup. It also means that `dead`
    // must still be false when the death message arrives, or nothing below would run.
    if (rec != nullptr && rec->dead) return;
    patrolPoints = nullptr;
    if (auto* ani = aniManager.TryGet()) ani->ReleaseHeadTarget();
    currentAction.Set(this, &Ubot::Wait);
    if (auto* agent = navAgent.TryGet()) agent->SetEnabled(false);
    // Draws 0 to 50 leave a grenade, 51 in 100; the rest leave the bot's own gun. A bot without a
    // gun leaves a grenade whatever the draw.
    const bool dropsGrenade = engine::Random::Range(0, 100) < kGrenadeDropChance;
    if (auto* pools = globalPool.TryGet()) {
        const auto* gun = weaponScript.TryGet();
        const int pickup = dropsGrenade || gun == nullptr ? kGrenadePickup : static_cast<int>(gun->weaponType);
        pools->DropWeapon(pickup, transform()->position());
    } else {
        engine::Log::Warning(fmt::format("'{}' has no object pools: it drops nothing", gameObject()->name()));
    }
    // Delayed calls still waiting on this component are dropped so that none of them fires for a
    // dead bot.
    CancelInvoke();
    currentAction.Set(this, &Ubot::Wait);
}

}  // namespace korvane
