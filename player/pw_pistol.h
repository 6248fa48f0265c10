#pragma once
// The pistol kind: the base's own bindings (pistol rounds, their cap, the
// thigh holster) under its own name.
#include "player/proto_weapon.h"

namespace korvane {

class PWPistol : public ProtoWeapon {
    KV_COMPONENT(PWPistol, ProtoWeapon)
};

}  // namespace korvane
