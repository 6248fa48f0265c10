/*
 * Connects the shield bot to the shared gun helpers for aiming, firing and the muzzle light, and
 * to shield helpers of its own for the reload. What sets it apart from the pistol and rifle bots
 * is the third state, Reloading, and the shorter reach passed to Fire.
 */
#include "arenabots/arena_shield_guy.h"

#include "arenabots/gun_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ArenaShieldGuy) {
    // radius, customFireRate and lastShotTime are not in this table, so they start from the
    // defaults in the header.
    t.Field("frontAni", &ArenaShieldGuy::frontAni)
        .Field("backAni", &ArenaShieldGuy::backAni)
        .Field("aimAnimation", &ArenaShieldGuy::aimAnimation)
        .Field("shootAnimation", &ArenaShieldGuy::shootAnimation)
        .Field("reloadAnimation", &ArenaShieldGuy::reloadAnimation)
        .Field("shieldRef", &ArenaShieldGuy::shieldRef)
        .Field("newShieldPref", &ArenaShieldGuy::newShieldPref)
        .Field("weapon", &ArenaShieldGuy::weapon)
        .Field("weaponSound", &ArenaShieldGuy::weaponSound)
        .Field("disaccuracy", &ArenaShieldGuy::disaccuracy)
        .Field("shootRadius", &ArenaShieldGuy::shootRadius)
        .Field("bulletsInMag", &ArenaShieldGuy::bulletsInMag)
        .Method(kTurnLightOff, &ArenaShieldGuy::TurnLightOff);
    KV_STATE(ArenaShieldGuy, AimingProcess);
    KV_STATE(ArenaShieldGuy, InAiming);
    KV_STATE(ArenaShieldGuy, Reloading);
}

void ArenaShieldGuy::LegacyAwake() { guns::Awake(*this, 10); }

void ArenaShieldGuy::MainRevive() { guns::Revive(*this); }

void ArenaShieldGuy::AimWeapon() { guns::AimWeapon(*this); }

void ArenaShieldGuy::AimingProcess() { guns::AimingProcess(*this); }

void ArenaShieldGuy::InAiming() { guns::InAiming(*this); }

bool ArenaShieldGuy::CanShoot() { return guns::CanShoot(*this); }

// The reach is the one argument that differs from the long-range bots, which pass kLongReach.
void ArenaShieldGuy::Fire(const engine::Vector3& aim) { guns::Fire(*this, aim, guns::kShieldReach); }

// Reload and Reloading go to shield-specific helpers; the shotgun bot has its own pair, so a
// change here leaves that bot alone.
void ArenaShieldGuy::Reload() { guns::ShieldReload(*this); }

void ArenaShieldGuy::Reloading() { guns::ShieldReloading(*this); }

void ArenaShieldGuy::TurnLightOn() { guns::TurnLightOn(*this); }

void ArenaShieldGuy::TurnLightOff() { guns::TurnLightOff(*this); }

}  // namespace korvane
