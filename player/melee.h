#pragma once
// The older knife item: shown in the hand at set-up, hidden when put away.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace korvane {

class WeaponController;

class Melee : public engine::Component {
    KV_COMPONENT(Melee, engine::Component)
public:
    engine::Ref<engine::Transform> owner;
    engine::Ref<WeaponController> weaponController;
    float damage = 2;
    float lastShotTime = -10;

    virtual void Setup();
    virtual void Disable();
};

}  // namespace korvane
