/*
 * Binds the shared gun steps to a single-ray gun with a larger magazine and a shorter aim fade.
 * The forwarding methods let those steps reach this kind's own overrides.
 */
#include "arena/support_storm.h"

#include "arena/support_gun.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
constexpr float kAimFadeOut = 0.3f;
}  // namespace

KV_REGISTER(SupportStorm) {
    t.Method(kSupportLightOff, &SupportStorm::TurnLightOff);
    KV_STATE(SupportStorm, AimingProcess);
    KV_STATE(SupportStorm, InAiming);
    KV_STATE(SupportStorm, Reloading);
}

// The first load is set here directly; later ones come from Reload. After 30 shots the count is 0,
// and the 31st attempt reloads instead of firing.
void SupportStorm::LegacyAwake() { bulletsLeft = kMagazine; }

void SupportStorm::BotAttack() { AimWeapon(); }
void SupportStorm::AimWeapon() { support_gun::AimWeapon(*this); }
void SupportStorm::AimingProcess() { support_gun::AimingProcess(*this); }
// The fade applies when the target is lost; leaving to follow the player uses the fade in
// FollowPlayerPos.
void SupportStorm::InAiming() { support_gun::InAiming(*this, kAimFadeOut); }
bool SupportStorm::CanShoot() { return support_gun::CanShoot(*this); }
void SupportStorm::Fire(const engine::Vector3& aim) { support_gun::Fire(*this, aim, 0); }
void SupportStorm::Reload() { support_gun::Reload(*this, kMagazine); }
void SupportStorm::Reloading() { support_gun::Reloading(*this); }
void SupportStorm::TurnLightOn() { support_gun::TurnLightOn(*this); }
void SupportStorm::TurnLightOff() { support_gun::TurnLightOff(*this); }

}  // namespace korvane
