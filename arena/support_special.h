#pragma once
// The pistol support bot: one ray a shot, twelve rounds a load.
#include "arena/support_bot.h"

namespace korvane {

class SupportSpecial : public SupportBot {
    KV_COMPONENT(SupportSpecial, SupportBot)
public:
    static constexpr int kMagazine = 12;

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
