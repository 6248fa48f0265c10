#pragma once
// The crossbow: each bolt leaves an arrow in whatever it strikes, walls and
// props included; no muzzle flash.
#include "engine/scene/scene_data.h"
#include "player/proto_weapon.h"

namespace korvane {

class PWCrossbow : public ProtoWeapon {
    KV_COMPONENT(PWCrossbow, ProtoWeapon)
public:
    engine::Template* arrow = nullptr;  // carries the bleeding behaviour

    void Fire() override;
    void HideInPocket() override;
    int GetAmmoCount() override;
    void SetAmmoCount(int newVal) override;
    void AddAmmoCount(int count) override;
    int GetMaximumBullets() override;
};

}  // namespace korvane
