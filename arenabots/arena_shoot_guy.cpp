/*
 * Connects the rifle bot to the shared gun helpers, with two registered states for aiming and no
 * reload. Its code matches the pistol bot's step for step; the difference here is that it also
 * registers the two clips for the player's knife.
 */
#include "arenabots/arena_shoot_guy.h"

#include "arenabots/gun_steps.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ArenaShootGuy) {
    t.Field("frontAni", &ArenaShootGuy::frontAni)
        .Field("backAni", &ArenaShootGuy::backAni)
        .Field("aimAnimation", &ArenaShootGuy::aimAnimation)
        .Field("shootAnimation", &ArenaShootGuy::shootAnimation)
        .Field("weapon", &ArenaShootGuy::weapon)
        .Field("weaponSound", &ArenaShootGuy::weaponSound)
        .Field("disaccuracy", &ArenaShootGuy::disaccuracy)
        .Method(kTurnLightOff, &ArenaShootGuy::TurnLightOff);
    // currentAction needs both aiming steps as states; a step added to the sequence needs its own
    // entry here.
    KV_STATE(ArenaShootGuy, AimingProcess);
    KV_STATE(ArenaShootGuy, InAiming);
}

void ArenaShootGuy::LegacyAwake() { guns::Awake(*this, 0); }

void ArenaShootGuy::MainRevive() { guns::Revive(*this); }

void ArenaShootGuy::AimWeapon() { guns::AimWeapon(*this); }

void ArenaShootGuy::AimingProcess() { guns::AimingProcess(*this); }

void ArenaShootGuy::InAiming() { guns::InAiming(*this); }

bool ArenaShootGuy::CanShoot() { return guns::CanShoot(*this); }

// The long reach is shared with the pistol and shotgun bots.
void ArenaShootGuy::Fire(const engine::Vector3& aim) { guns::Fire(*this, aim, guns::kLongReach); }

void ArenaShootGuy::TurnLightOn() { guns::TurnLightOn(*this); }

void ArenaShootGuy::TurnLightOff() { guns::TurnLightOff(*this); }

}  // namespace korvane
