#pragma once
// A door that bursts open when the player arrives: dust, one enemy at each of
// its spawners, and the ambush starts. It is used up then.
#include "core/level_utils.h"
#include "engine/scene/component.h"

namespace engine {
class Animation;
class Template;
}  // namespace engine

namespace korvane {

class AmbushGenerator;

class ArrivalBreakDoor : public engine::Component {
    KV_COMPONENT(ArrivalBreakDoor, engine::Component)
public:
    static constexpr float kParticlesSeconds = 10;

    TransformList spawners;
    engine::Ref<engine::Animation> doorAnimation;
    engine::Template* doorParticles = nullptr;
    engine::Ref<AmbushGenerator> ambushGen;

    void Start() override {}
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void SimpleGeneration();
};

}  // namespace korvane
