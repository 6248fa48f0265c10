#pragma once
// What the six gun kinds share: the aim cycle, the hitscan shot with its
// muzzle flash, the two magazine reloads and the ambush death. Each kind
// declares its own fields; the steps below reach them by name, and the
// magazine or the shield only where the kind has one.
#include <vector>

#include "arenabots/arena_bot.h"
#include "core/damage_params.h"
#include "enemies/gun_volley.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "player/player_messages.h"

namespace korvane::guns {

constexpr float kAimHold = 1.5f;       // times the aim clip
constexpr float kMuzzleHeight = 1.6f;  // m up the bot's own axis
constexpr int kShotMask = 2816;        // the player 8, level geometry 9, hit boxes 11
constexpr float kPushForce = 20;
constexpr float kFlashTime = 0.05f;
constexpr float kLongReach = 30;        // m
constexpr float kShieldReach = 3;       // m
constexpr float kLooseShieldLife = 50;  // s
constexpr float kReloadVolume = 0.5f;
inline const engine::Name kWeaponReloadClip{"Reload"};

template <class B>
concept HasMagazine = requires(B b) {
    b.bulletsInMag;
};
template <class B>
concept HasShells = requires(B b) {
    b.bulletsLeft;
};
template <class B>
concept HasShield = requires(B b) {
    b.shieldRef;
};
template <class B>
concept HasFan = requires(B b) {
    b.shootRadius;
};

// The creation step: clips on their layers, the ray list, the flash parts
// under the gun and the bot's own audio source.
template <class B>
void Awake(B& b, int reloadLayer) {
    b.AddClip(b.aimAnimation, 5);
    b.AddClip(b.shootAnimation, 6);
    if constexpr (requires { b.reloadAnimation; }) b.AddClip(b.reloadAnimation, reloadLayer);
    b.directions.assign(HasFan<B> ? 7 : 1, engine::Vector3(0.0f));
    if (engine::Transform* gun = b.weapon.TryGet()) {
        b.muzzle = gun->Find("Muzzle");
        b.fleshLight = gun->Find("Flash");
        if (auto* m = b.muzzle.TryGet()) b.muzzleRenderer = m->template GetComponent<engine::Renderer>();
        if (auto* f = b.fleshLight.TryGet()) b.flash = f->template GetComponent<engine::Light>();
    }
    KV_WARN_IF(!b.muzzleRenderer || !b.flash, "{} has no gun with \"Muzzle\" and \"Flash\": it fires without a flash",
               b.gameObject()->name());
    b.sound = b.template GetComponent<engine::AudioSource>();
}

template <class B>
void AimWeapon(B& b) {
    b.currentAction.Set(&b, &B::Wait);
    b.StopAgent();
    b.CrossFade(b.aimAnimation, 0.2f);
    b.lastMoveTimer.Reset();
    b.currentAction.Set(&b, &B::AimingProcess);
}

template <class B>
void AimingProcess(B& b) {
    b.RotateToTarget();
    if (b.lastMoveTimer.Seconds() > kAimHold * ArenaBot::Length(b.aimAnimation)) b.currentAction.Set(&b, &B::InAiming);
}

template <class B>
void InAiming(B& b) {
    if (b.InStraightView()) {
        b.lastMoveTimer.Reset();
        if (b.InAttackRadius()) {
            b.RotateToTarget();
            if (b.CanShoot()) {
                b.CrossFade(b.shootAnimation, 0);
                engine::Transform* target = b.targetObject.TryGet();
                const engine::Vector3 to = target != nullptr ? target->position() : b.transform()->position();
                b.Fire(to - b.transform()->position());
            }
            return;
        }
    }
    b.Blend(b.aimAnimation, 0, 0.3f);
    b.Follow();
}

template <class B>
bool CanShoot(B& b) {
    const float now = engine::Time::time();
    if (!(now - b.lastShotTime > b.customFireRate)) return false;
    b.lastShotTime = now;
    return true;
}

template <class B>
void Fire(B& b, const engine::Vector3& aim, float reach) {
    if constexpr (HasShells<B>) {
        if (b.bulletsLeft < 1) {
            b.Reload();
            return;
        }
    }
    engine::Transform* self = b.transform();
    const engine::Vector3 origin = self->position() + self->TransformDirection({0, kMuzzleHeight, 0});
    int shootRadius = 0;
    if constexpr (HasFan<B>) shootRadius = b.shootRadius;
    const int radius = volley::Aim(*self, b.disaccuracy, shootRadius, b.directions);
    if constexpr (HasFan<B>) b.radius = radius;
    b.TurnCollidersOff();
    volley::Fire({.origin = origin,
                  .aim = aim,
                  .reach = reach,
                  .mask = kShotMask,
                  .source = self,
                  .push = kPushForce,
                  .damage = static_cast<float>(b.damage)},
                 b.directions);
    b.TurnCollidersOn();
    b.TurnLightOn();
    auto* source = b.sound.TryGet();
    if (b.weaponSound != nullptr && source != nullptr) source->PlayOneShot(b.weaponSound, 1.0f);
    if constexpr (HasMagazine<B>) {
        if (--b.bulletsInMag <= 0) b.Reload();
    }
    if constexpr (HasShells<B>) --b.bulletsLeft;
}

// Cancels only the flash's own pending end: the bot's stab outcome stays due.
template <class B>
void TurnLightOn(B& b) {
    b.CancelInvoke(kTurnLightOff);
    if (auto* light = b.flash.TryGet()) light->SetEnabled(true);
    if (auto* m = b.muzzle.TryGet()) {
        const engine::Vector3 euler = m->localEulerAngles();
        m->SetLocalEulerAngles({euler.x, euler.y, static_cast<float>(engine::Random::Range(0, 360))});
    }
    if (auto* picture = b.muzzleRenderer.TryGet()) picture->SetEnabled(true);
    b.Invoke(kTurnLightOff, kFlashTime);
}

template <class B>
void TurnLightOff(B& b) {
    if (auto* light = b.flash.TryGet()) light->SetEnabled(false);
    if (auto* picture = b.muzzleRenderer.TryGet()) picture->SetEnabled(false);
}

// The shield man's reload: standing, a full magazine of two.
template <class B>
void ShieldReload(B& b) {
    b.currentAction.Set(&b, &B::Wait);
    b.StopAgent();
    b.CrossFade(b.reloadAnimation, 0.2f);
    b.lastMoveTimer.Reset();
    b.bulletsInMag = 2;
    b.currentAction.Set(&b, &B::Reloading);
}

template <class B>
void ShieldReloading(B& b) {
    if (b.lastMoveTimer.Seconds() <= ArenaBot::Length(b.reloadAnimation)) return;
    b.Blend(b.reloadAnimation, 0, 0.2f);
    b.Blend(b.aimAnimation, 0, 0.2f);
    b.Follow();
}

// The shotgun man's reload: two shells, in place of a shot; the agent stays
// stopped from the aim.
template <class B>
void ShotgunReload(B& b) {
    auto* source = b.sound.TryGet();
    if (b.weaponReloadSound != nullptr && source != nullptr) source->PlayOneShot(b.weaponReloadSound, kReloadVolume);
    b.CrossFade(b.reloadAnimation, 0.3f);
    if (engine::Transform* gun = b.weapon.TryGet()) {
        if (auto* gunAnim = gun->template GetComponent<engine::Animation>())
            gunAnim->CrossFade(kWeaponReloadClip, 0.3f);
    }
    b.bulletsLeft = 2;
    b.lastActionTimer.Reset();
    b.currentAction.Set(&b, &B::Reloading);
}

template <class B>
void ShotgunReloading(B& b) {
    if (b.lastActionTimer.Seconds() > ArenaBot::Length(b.reloadAnimation)) b.Follow();
}

// Revived: the shield shown again, the aim dropped and the chase resumed;
// the magazine keeps what was left at death.
template <class B>
void Revive(B& b) {
    if constexpr (HasShield<B>) {
        if (auto* shield = b.shieldRef.TryGet()) shield->SetActive(true);
    }
    b.ArenaBot::MainRevive();
    b.Blend(b.aimAnimation, 0, 0.3f);
    b.Follow();
}

// An ambush death pays nothing and counts for no wave; a shield man leaves
// his shield on the ground for a while.
template <class B>
void AmbushDeath(B& b) {
    if (b.Dead()) return;
    if constexpr (HasShield<B>) {
        if (auto* shield = b.shieldRef.TryGet()) {
            engine::Transform* at = shield->transform();
            if (b.newShieldPref != nullptr) {
                if (engine::GameObject* loose = engine::Instantiate(b.newShieldPref, at->position(), at->rotation()))
                    engine::Destroy(loose, kLooseShieldLife);
            }
            shield->SetActive(false);
        }
    }
    b.DieQuietly();
}

}  // namespace korvane::guns
