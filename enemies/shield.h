#pragma once
// The carried shield: it has no health; every hit only shows sparks.
#include "core/damage_params.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class Shield : public engine::Component {
    KV_COMPONENT(Shield, engine::Component)
public:
    engine::Template* sparks = nullptr;

    virtual void GetDamage(const DamageParams& d);
};

}  // namespace korvane
