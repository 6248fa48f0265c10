/*
 * Binds the shared gun steps to a gun that fires a fan of rays, supplying its magazine, its aim
 * fade and the reach of the fan. The virtual methods only forward, because the shared steps call
 * back through them.
 */
#include "arena/support_heavy.h"

#include "arena/support_gun.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
constexpr float kAimFadeOut = 0.5f;
}  // namespace

KV_REGISTER(SupportHeavy) {
    t.Field("shootRadius", &SupportHeavy::shootRadius).Method(kSupportLightOff, &SupportHeavy::TurnLightOff);
    // The three states listed here are the methods that the gun steps put into currentAction.
    KV_STATE(SupportHeavy, AimingProcess);
    KV_STATE(SupportHeavy, InAiming);
    KV_STATE(SupportHeavy, Reloading);
}

void SupportHeavy::LegacyAwake() {
    bulletsLeft = kMagazine;
    // The length of this list is what selects the fan, and shootRadius shapes its outer rays.
    directions.assign(7, engine::Vector3(0.0f));
}

void SupportHeavy::BotAttack() { AimWeapon(); }
void SupportHeavy::AimWeapon() { support_gun::AimWeapon(*this); }
void SupportHeavy::AimingProcess() { support_gun::AimingProcess(*this); }
void SupportHeavy::InAiming() { support_gun::InAiming(*this, kAimFadeOut); }
bool SupportHeavy::CanShoot() { return support_gun::CanShoot(*this); }
// The whole fan costs one shell, so a load of 8 gives eight shots.
void SupportHeavy::Fire(const engine::Vector3& aim) { support_gun::Fire(*this, aim, shootRadius); }
void SupportHeavy::Reload() { support_gun::Reload(*this, kMagazine); }
void SupportHeavy::Reloading() { support_gun::Reloading(*this); }
void SupportHeavy::TurnLightOn() { support_gun::TurnLightOn(*this); }
void SupportHeavy::TurnLightOff() { support_gun::TurnLightOff(*this); }

}  // namespace korvane
