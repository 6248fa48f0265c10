#pragma once
// Ammunition lying on the floor, taken by walking over it. Pistol, shotgun
// and rifle rounds are taken only while that counter is below its cap (the
// controller clamps the rest away); the others always. A full counter leaves
// the pickup lying.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "levels/ammo_types.h"
#include "player/player_messages.h"

namespace korvane {

class AmmoPickup : public engine::Component {
    KV_COMPONENT(AmmoPickup, engine::Component)
public:
    ammoTypes ammoType = ammoTypes::pistol;
    int ammoCount = 15;  // rounds, or the multiplier of an ammunition pack

    void Start() override {}
    void Update() override {}
    virtual void PickAmmo(engine::GameObject* picker);
};

}  // namespace korvane
