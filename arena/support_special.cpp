/*
 * Binds the shared gun steps to a gun with a single ray, adding only its magazine and its aim
 * fade. An attack enters at AimWeapon, and the steps then move the bot on through the states
 * registered here.
 */
#include "arena/support_special.h"

#include "arena/support_gun.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
constexpr float kAimFadeOut = 0.5f;
}  // namespace

KV_REGISTER(SupportSpecial) {
    // TurnLightOn asks for the switch-off by this name, so without the entry the delayed call
    // would have no method to reach.
    t.Method(kSupportLightOff, &SupportSpecial::TurnLightOff);
    KV_STATE(SupportSpecial, AimingProcess);
    KV_STATE(SupportSpecial, InAiming);
    KV_STATE(SupportSpecial, Reloading);
}

void SupportSpecial::LegacyAwake() { bulletsLeft = kMagazine; }

void SupportSpecial::BotAttack() { AimWeapon(); }
void SupportSpecial::AimWeapon() { support_gun::AimWeapon(*this); }
void SupportSpecial::AimingProcess() { support_gun::AimingProcess(*this); }
void SupportSpecial::InAiming() { support_gun::InAiming(*this, kAimFadeOut); }
bool SupportSpecial::CanShoot() { return support_gun::CanShoot(*this); }
// The radius only matters to the seven-ray fan, hence 0.
void SupportSpecial::Fire(const engine::Vector3& aim) { support_gun::Fire(*this, aim, 0); }
void SupportSpecial::Reload() { support_gun::Reload(*this, kMagazine); }
void SupportSpecial::Reloading() { support_gun::Reloading(*this); }
void SupportSpecial::TurnLightOn() { support_gun::TurnLightOn(*this); }
void SupportSpecial::TurnLightOff() { support_gun::TurnLightOff(*this); }

}  // namespace korvane
