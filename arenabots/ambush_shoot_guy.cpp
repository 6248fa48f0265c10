/*
 * Gives a gun-carrying bot its behaviour by passing itself to the shared gun steps, so that
 * aiming, firing, the light, revival and death all work on its own fields. It registers two aiming
 * states and no reload.
 */
#include "arenabots/ambush_shoot_guy.h"

#include "arenabots/gun_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(AmbushShootGuy) {
    t.Field("frontAni", &AmbushShootGuy::frontAni)
        .Field("backAni", &AmbushShootGuy::backAni)
        .Field("aimAnimation", &AmbushShootGuy::aimAnimation)
        .Field("shootAnimation", &AmbushShootGuy::shootAnimation)
        .Field("weapon", &AmbushShootGuy::weapon)
        .Field("weaponSound", &AmbushShootGuy::weaponSound)
        .Field("disaccuracy", &AmbushShootGuy::disaccuracy)
        .Method(kTurnLightOff, &AmbushShootGuy::TurnLightOff);
    KV_STATE(AmbushShootGuy, AimingProcess);
    KV_STATE(AmbushShootGuy, InAiming);
}

void AmbushShootGuy::LegacyAwake() { guns::Awake(*this, 0); }

void AmbushShootGuy::MainRevive() { guns::Revive(*this); }

// Takes the same ambush death as the shield kind, so a change to that step reaches both.
void AmbushShootGuy::KillMain() { guns::AmbushDeath(*this); }

void AmbushShootGuy::AimWeapon() { guns::AimWeapon(*this); }

void AmbushShootGuy::AimingProcess() { guns::AimingProcess(*this); }

void AmbushShootGuy::InAiming() { guns::InAiming(*this); }

bool AmbushShootGuy::CanShoot() { return guns::CanShoot(*this); }

// Same step as the shield kind's, but with the long reach.
void AmbushShootGuy::Fire(const engine::Vector3& aim) { guns::Fire(*this, aim, guns::kLongReach); }

void AmbushShootGuy::TurnLightOn() { guns::TurnLightOn(*this); }

// Reached by name through kTurnLightOff as well as directly.
void AmbushShootGuy::TurnLightOff() { guns::TurnLightOff(*this); }

}  // namespace korvane
