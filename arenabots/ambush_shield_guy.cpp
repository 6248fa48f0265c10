/*
 * Gives a gun-carrying bot with a shield its behaviour by handing each hook and state to the
 * shared gun steps, which get the bot itself and work on its fields. What sets this kind apart
 * lies in the arguments and in the choice of step: its own reach when firing, its own pair of
 * reload steps, and the ambush form of death.
 */
#include "arenabots/ambush_shield_guy.h"

#include "arenabots/gun_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(AmbushShieldGuy) {
    t.Field("frontAni", &AmbushShieldGuy::frontAni)
        .Field("backAni", &AmbushShieldGuy::backAni)
        .Field("aimAnimation", &AmbushShieldGuy::aimAnimation)
        .Field("shootAnimation", &AmbushShieldGuy::shootAnimation)
        .Field("reloadAnimation", &AmbushShieldGuy::reloadAnimation)
        .Field("shieldRef", &AmbushShieldGuy::shieldRef)
        .Field("newShieldPref", &AmbushShieldGuy::newShieldPref)
        .Field("weapon", &AmbushShieldGuy::weapon)
        .Field("weaponSound", &AmbushShieldGuy::weaponSound)
        .Field("disaccuracy", &AmbushShieldGuy::disaccuracy)
        .Field("shootRadius", &AmbushShieldGuy::shootRadius)
        .Field("bulletsInMag", &AmbushShieldGuy::bulletsInMag)
        .Method(kTurnLightOff, &AmbushShieldGuy::TurnLightOff);
    // These three are run as states, like the base's own; a new state for this kind needs its line
    // here too.
    KV_STATE(AmbushShieldGuy, AimingProcess);
    KV_STATE(AmbushShieldGuy, InAiming);
    KV_STATE(AmbushShieldGuy, Reloading);
}

// The second argument differs by kind: the ambush shooter without a shield passes 0 to the same
// step.
void AmbushShieldGuy::LegacyAwake() { guns::Awake(*this, 10); }

void AmbushShieldGuy::MainRevive() { guns::Revive(*this); }

void AmbushShieldGuy::KillMain() { guns::AmbushDeath(*this); }

void AmbushShieldGuy::AimWeapon() { guns::AimWeapon(*this); }

void AmbushShieldGuy::AimingProcess() { guns::AimingProcess(*this); }

void AmbushShieldGuy::InAiming() { guns::InAiming(*this); }

bool AmbushShieldGuy::CanShoot() { return guns::CanShoot(*this); }

// The caller chooses the aim; only the reach is fixed by the kind.
void AmbushShieldGuy::Fire(const engine::Vector3& aim) { guns::Fire(*this, aim, guns::kShieldReach); }

void AmbushShieldGuy::Reload() { guns::ShieldReload(*this); }

void AmbushShieldGuy::Reloading() { guns::ShieldReloading(*this); }

void AmbushShieldGuy::TurnLightOn() { guns::TurnLightOn(*this); }

// Registered under kTurnLightOff, unlike TurnLightOn, so it can also be called by name; keep the
// registration when renaming the method.
void AmbushShieldGuy::TurnLightOff() { guns::TurnLightOff(*this); }

}  // namespace korvane
