/*
 * Runs a support bot's gun as a chain of states held in currentAction: aiming up, shooting while a
 * target stays in reach, and reloading once the magazine is empty. AimWeapon enters the chain, and
 * it is left through Idle, or through FollowPlayerPos when the player gets too far away. The steps
 * keep their progress in the bot's own fields, so each timer has to be reset before the state that
 * reads it is set. The states are bound as methods of the kind, which therefore has to declare
 * them.
 */
#pragma once
// The steps that the three support kinds each declare for their gun (aim,
// fire, reload, muzzle flash), written once: a kind's own methods call these
// with its magazine and its fade, and the steps call back the kind's own
// methods, so a kind stays free to replace any of them.
#include "arena/support_bot.h"
#include "arena/support_messages.h"
#include "enemies/gun_volley.h"
#include "engine/anim/animation.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"

namespace korvane::support_gun {

inline constexpr float kAimFade = 0.2f;
// With an aim clip of 1 s the bot holds its aim for 1.5 s before InAiming takes over.
inline constexpr float kAimHold = 1.5f;  // aim-clip lengths before the first shot
inline constexpr float kMuzzleHeight = 1.6f;
inline constexpr float kReach = 30;
// 2560 = 512 + 2048, that is bits 9 and 11.
inline constexpr int kShotMask = 2560;  // level geometry 9, hit boxes 11
inline constexpr float kPush = 20;
inline constexpr float kReloadFade = 0.3f;
inline constexpr float kReloadVolume = 0.5f;
inline constexpr float kFlashTime = 0.05f;

template <class Kind>
void AimWeapon(Kind& bot) {
    bot.StopAgent();
    bot.CrossFade(bot.aimAnimation, kAimFade);
    bot.lastMoveTimer.Reset();
    bot.currentAction.Set(&bot, &Kind::AimingProcess);
}

template <class Kind>
void AimingProcess(Kind& bot) {
    bot.RotateToTarget();
    if (bot.lastMoveTimer.Seconds() > kAimHold * bot.ClipLength(bot.aimAnimation))
        bot.currentAction.Set(&bot, &Kind::InAiming);
}

template <class Kind>
void InAiming(Kind& bot, float aimFadeOut) {
    engine::Transform* player = bot.followTarget.TryGet();
    // Staying with the player outranks the fight: this comes before the target search, so a bot
    // left behind breaks off even with a foe in reach.
    if (player &&
        engine::Distance(bot.transform()->position(), player->position()) > SupportBot::maxDistanceFromPlayer) {
        bot.FollowPlayerPos();
        return;
    }
    if (bot.InStraightView() && bot.InAttackRadius()) {
        bot.RotateToTarget();
        // CanShoot uses up the fire interval when it says yes, so it is asked last, once there is
        // something to shoot at.
        if (!bot.CanShoot()) return;
        bot.CrossFade(bot.shootAnimation, 0);
        if (engine::Transform* target = bot.targetObject.TryGet())
            bot.Fire(target->position() - bot.transform()->position());
        // Fire may have set Reloading as the next action; going on to Idle below would replace it.
        return;
    }
    bot.Blend(bot.aimAnimation, 0, aimFadeOut);
    bot.Idle();
}

// A yes also stamps the time of the shot, so a second call in the same frame says no. The starting
// lastShotTime of -10 lets the first shot through at once: at time 0 the gap is 10 against a rate
// of 0.7.
inline bool CanShoot(SupportBot& bot) {
    const float now = engine::Time::time();
    if (!(now - bot.lastShotTime > bot.customFireRate)) return false;
    bot.lastShotTime = now;
    return true;
}

// Entry 0 spread by `disaccuracy`; a list of seven also gets the shotgun's fan.
template <class Kind>
void Fire(Kind& bot, const engine::Vector3& aim, int shootRadius) {
    // An empty magazine turns the shot into a reload, with no ray and no flash. The last round
    // still fires, and the reload comes with the next attempt.
    if (bot.bulletsLeft < 1) {
        bot.Reload();
        return;
    }
    engine::Transform* self = bot.transform();
    const engine::Vector3 origin = self->position() + self->TransformDirection({0, kMuzzleHeight, 0});
    volley::Aim(*self, bot.disaccuracy, shootRadius, bot.directions);
    // The rays start above the bot's own position and their mask takes in hit boxes, so its
    // colliders are off just for the cast.
    bot.TurnCollidersOff();
    volley::Fire({.origin = origin,
                  .aim = aim,
                  .reach = kReach,
                  .mask = kShotMask,
                  .source = self,
                  .push = kPush,
                  .damage = static_cast<float>(bot.damage)},
                 bot.directions);
    bot.TurnCollidersOn();
    bot.TurnLightOn();
    if (auto* source = bot.sound.TryGet(); source && bot.weaponSound) source->PlayOneShot(bot.weaponSound, 1.0f);
    --bot.bulletsLeft;
}

template <class Kind>
void Reload(Kind& bot, int magazine) {
    if (auto* source = bot.sound.TryGet(); source && bot.weaponReloadSound)
        source->PlayOneShot(bot.weaponReloadSound, kReloadVolume);
    bot.CrossFade(bot.reloadAnimation, kReloadFade);
    if (engine::Transform* gun = bot.weapon.TryGet())
        if (auto* gunAnimation = gun->template GetComponent<engine::Animation>())
            gunAnimation->CrossFade(engine::Name("Reload"), kReloadFade);
    // Filled at the start of the reload, not at its end, so leaving Reloading early still leaves a
    // full magazine.
    bot.bulletsLeft = magazine;
    bot.lastActionTimer.Reset();
    bot.currentAction.Set(&bot, &Kind::Reloading);
}

inline void Reloading(SupportBot& bot) {
    if (bot.lastActionTimer.Seconds() > bot.ClipLength(bot.reloadAnimation)) bot.Idle();
}

inline void TurnLightOn(SupportBot& bot) {
    // A switch-off still pending from the last shot would put out the new flash too early if
    // customFireRate were below kFlashTime.
    bot.CancelInvoke();
    if (auto* light = bot.flash.TryGet()) light->SetEnabled(true);
    if (auto* picture = bot.muzzleRenderer.TryGet()) {
        engine::Transform* t = picture->transform();
        const engine::Vector3 euler = t->localEulerAngles();
        t->SetLocalEulerAngles({euler.x, euler.y, static_cast<float>(engine::Random::Range(0, 360))});
        picture->SetEnabled(true);
    }
    // The call goes by name, so each kind registers its TurnLightOff under kSupportLightOff.
    bot.Invoke(kSupportLightOff, kFlashTime);
}

inline void TurnLightOff(SupportBot& bot) {
    if (auto* light = bot.flash.TryGet()) light->SetEnabled(false);
    if (auto* picture = bot.muzzleRenderer.TryGet()) picture->SetEnabled(false);
}

}  // namespace korvane::support_gun
