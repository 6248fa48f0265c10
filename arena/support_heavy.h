#pragma once
// The shotgun support bot: seven rays a shot, eight shells a load.
#include "arena/support_bot.h"

namespace korvane {

class SupportHeavy : public SupportBot {
    KV_COMPONENT(SupportHeavy, SupportBot)
public:
    static constexpr int kMagazine = 8;
    int shootRadius = 14;  // mean forward reach of the six outer rays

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
