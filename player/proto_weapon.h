#pragma once
// The weapon base. Only the catalogue id the checkpoint save writes is here so
// far; the operations the weapon controller calls do nothing yet.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace korvane {

class ProtoWeapon : public engine::Component {
    KV_COMPONENT(ProtoWeapon, engine::Component)
public:
    int id = 0;  // the weapon's line in the weapon catalogue

    virtual void Setup() {}
    virtual void Fire() {}
    virtual void UpdateTotalBullets() {}
    virtual void PrepareToLoad(engine::GameObject* /*controller*/) {}
};

}  // namespace korvane
