/*
 * Connects the pistol bot to the gun helpers shared with the other shooting bots. Each override
 * passes the bot itself, so the helpers work on this object's own clips, weapon and timing, and
 * the class adds little beyond its registered fields and the reach of its shot.
 */
#include "arenabots/arena_pistol_guy.h"

#include "arenabots/gun_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ArenaPistolGuy) {
    t.Field("aimAnimation", &ArenaPistolGuy::aimAnimation)
        .Field("shootAnimation", &ArenaPistolGuy::shootAnimation)
        .Field("weapon", &ArenaPistolGuy::weapon)
        .Field("weaponSound", &ArenaPistolGuy::weaponSound)
        .Field("disaccuracy", &ArenaPistolGuy::disaccuracy)
        .Method(kTurnLightOff, &ArenaPistolGuy::TurnLightOff);
    // The two aiming steps are registered as states, while TurnLightOff above is registered under
    // a name, the form in which Invoke takes its steps.
    KV_STATE(ArenaPistolGuy, AimingProcess);
    KV_STATE(ArenaPistolGuy, InAiming);
}

void ArenaPistolGuy::LegacyAwake() { guns::Awake(*this, 0); }

void ArenaPistolGuy::MainRevive() { guns::Revive(*this); }

void ArenaPistolGuy::AimWeapon() { guns::AimWeapon(*this); }

void ArenaPistolGuy::AimingProcess() { guns::AimingProcess(*this); }

void ArenaPistolGuy::InAiming() { guns::InAiming(*this); }

bool ArenaPistolGuy::CanShoot() { return guns::CanShoot(*this); }

void ArenaPistolGuy::Fire(const engine::Vector3& aim) { guns::Fire(*this, aim, guns::kLongReach); }

void ArenaPistolGuy::TurnLightOn() { guns::TurnLightOn(*this); }

void ArenaPistolGuy::TurnLightOff() { guns::TurnLightOff(*this); }

}  // namespace korvane
