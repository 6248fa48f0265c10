#pragma once
// The rifle support bot: one ray a shot, thirty rounds a load; it lowers
// its gun faster than the others when the target is lost.
#include "arena/support_bot.h"

namespace korvane {

class SupportStorm : public SupportBot {
    KV_COMPONENT(SupportStorm, SupportBot)
public:
    static constexpr int kMagazine = 30;

    void LegacyAwake() override;
    void BotAttack() override;
    virtual void AimWeapon();
    virtual void AimingProcess();
    virtual void InAiming();
    virtual bool CanShoot();
    virtual void Fire(const engine::Vector3& aim);
    virtual void Reload();
    virtual void Reloading();
    virtual void TurnLightOn();
    virtual void TurnLightOff();
};

}  // namespace korvane
