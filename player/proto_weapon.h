#pragma once
// The weapon base. Only the catalogue id the checkpoint save writes is here so far.
#include "engine/scene/component.h"

namespace korvane {

class ProtoWeapon : public engine::Component {
    KV_COMPONENT(ProtoWeapon, engine::Component)
public:
    int id = 0;  // the weapon's line in the weapon catalogue
};

}  // namespace korvane
