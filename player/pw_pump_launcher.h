#pragma once
// The pump launcher: each shot throws a projectile that deals its damage
// itself on contact; no ray, no hit record, no muzzle flash.
#include "engine/scene/scene_data.h"
#include "player/proto_weapon.h"

namespace korvane {

class PWPumpLauncher : public ProtoWeapon {
    KV_COMPONENT(PWPumpLauncher, ProtoWeapon)
public:
    engine::Template* grenade = nullptr;     // must carry a rigid body
    engine::Ref<engine::Transform> starter;  // where projectiles appear

    void Fire() override;
    void HideInPocket() override;
    int GetAmmoCount() override;
    void SetAmmoCount(int newVal) override;
    void AddAmmoCount(int count) override;
    int GetMaximumBullets() override;
};

}  // namespace korvane
