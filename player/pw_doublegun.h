#pragma once
// The double-barrel gun: seven pellets a shot, the base reload. The shotgun
// derives from it for its shortened reload.
#include <vector>

#include "player/proto_weapon.h"
#include "player/weapon_shot.h"

namespace korvane {

class PWDoublegun : public ProtoWeapon {
    KV_COMPONENT(PWDoublegun, ProtoWeapon)
public:
    std::vector<engine::Vector3> directions;  // this request's pellets
    int shootRadius = 30;                     // centre of the range `radius` is drawn from
    int radius = 30;                          // forward component of the outer pellets
    shot::HitBoxCache hitCache;               // lives across shots
    float reloadingTimeFix = 0;               // how much earlier than the clip the reload ends

    void Awake() override;
    void Fire() override;
    void HideInPocket() override;
    int GetAmmoCount() override;
    void SetAmmoCount(int newVal) override;
    void AddAmmoCount(int count) override;
    int GetMaximumBullets() override;
};

}  // namespace korvane
