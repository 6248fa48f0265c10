#pragma once
// Re-arms a sector wave: each time its object is enabled, the wave
// generator's trigger volume is switched on again.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace korvane {

class ArenaWaveActivator : public engine::Component {
    KV_COMPONENT(ArenaWaveActivator, engine::Component)
public:
    engine::Ref<engine::Collider> waveGenerator;

    void OnEnable() override;
};

}  // namespace korvane
