#pragma once
// The default pistol, which never runs out: its count always reads full and
// shots never lower it. Pickups through it still go to the pistol rounds.
#include "player/proto_weapon.h"

namespace korvane {

class PX4Storm : public ProtoWeapon {
    KV_COMPONENT(PX4Storm, ProtoWeapon)
public:
    void HideInPocket() override;
    int GetAmmoCount() override;
    void SetAmmoCount(int newVal) override;
    int GetMaximumBullets() override;
};

}  // namespace korvane
