#pragma once
// The automatic rifle: the base shot on the automatic rounds, holstered on the back.
#include "player/proto_weapon.h"

namespace korvane {

class PWSmg : public ProtoWeapon {
    KV_COMPONENT(PWSmg, ProtoWeapon)
public:
    void HideInPocket() override;
    int GetAmmoCount() override;
    void SetAmmoCount(int newVal) override;
    void AddAmmoCount(int count) override;
    int GetMaximumBullets() override;
};

}  // namespace korvane
