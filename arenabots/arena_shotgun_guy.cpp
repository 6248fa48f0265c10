/*
 * Connects the shotgun bot to the shared gun helpers for aiming, firing and the muzzle light, and
 * to shotgun helpers for the reload. Three states are registered, as for the shield bot, but the
 * shot has the long reach and the reload has a sound of its own.
 */
#include "arenabots/arena_shotgun_guy.h"

#include "arenabots/gun_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ArenaShotgunGuy) {
    // bulletsLeft, radius and customFireRate are not registered, so each bot starts with the
    // header's two shells, radius and firing interval.
    t.Field("aimAnimation", &ArenaShotgunGuy::aimAnimation)
        .Field("shootAnimation", &ArenaShotgunGuy::shootAnimation)
        .Field("reloadAnimation", &ArenaShotgunGuy::reloadAnimation)
        .Field("frontAni", &ArenaShotgunGuy::frontAni)
        .Field("backAni", &ArenaShotgunGuy::backAni)
        .Field("weapon", &ArenaShotgunGuy::weapon)
        .Field("weaponSound", &ArenaShotgunGuy::weaponSound)
        .Field("weaponReloadSound", &ArenaShotgunGuy::weaponReloadSound)
        .Field("disaccuracy", &ArenaShotgunGuy::disaccuracy)
        .Field("shootRadius", &ArenaShotgunGuy::shootRadius)
        .Method(kTurnLightOff, &ArenaShotgunGuy::TurnLightOff);
    KV_STATE(ArenaShotgunGuy, AimingProcess);
    KV_STATE(ArenaShotgunGuy, InAiming);
    KV_STATE(ArenaShotgunGuy, Reloading);
}

void ArenaShotgunGuy::LegacyAwake() { guns::Awake(*this, 7); }

void ArenaShotgunGuy::MainRevive() { guns::Revive(*this); }

void ArenaShotgunGuy::AimWeapon() { guns::AimWeapon(*this); }

void ArenaShotgunGuy::AimingProcess() { guns::AimingProcess(*this); }

void ArenaShotgunGuy::InAiming() { guns::InAiming(*this); }

bool ArenaShotgunGuy::CanShoot() { return guns::CanShoot(*this); }

// Same reach as the pistol and rifle bots, unlike the shield bot's kShieldReach.
void ArenaShotgunGuy::Fire(const engine::Vector3& aim) { guns::Fire(*this, aim, guns::kLongReach); }

// Reload and Reloading form a pair: the second is registered as a state above, the first is an
// ordinary call.
void ArenaShotgunGuy::Reload() { guns::ShotgunReload(*this); }

void ArenaShotgunGuy::Reloading() { guns::ShotgunReloading(*this); }

void ArenaShotgunGuy::TurnLightOn() { guns::TurnLightOn(*this); }

void ArenaShotgunGuy::TurnLightOff() { guns::TurnLightOff(*this); }

}  // namespace korvane
