#pragma once
// A crossbow arrow stuck in a hit box: it deals damage at once and every
// second after, until it is gone after its life time or the body's revival
// removes it.
#include "core/timer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace korvane {

class ArrowBleed : public engine::Component {
    KV_COMPONENT(ArrowBleed, engine::Component)
public:
    float lifeTime = 100;
    float bleedRate = 1;
    float bleedDamage = 10;
    Timer bleedTimer;                          // never reset before the first bleed, so that comes at once
    engine::Ref<engine::Component> damageRec;  // the hit box of the arrow's parent

    void Start() override;
    void Update() override;
};

}  // namespace korvane
