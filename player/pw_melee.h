#pragma once
// The melee weapon: it only sits in the hand. Stabs are the controller's.
#include "player/proto_weapon.h"

namespace korvane {

class PWMelee : public ProtoWeapon {
    KV_COMPONENT(PWMelee, ProtoWeapon)
public:
    void Awake() override {}  // no marker, no ammunition icon
    void Setup() override;
    void Disable() override {}  // it stays where it is
    void Fire() override {}
};

}  // namespace korvane
