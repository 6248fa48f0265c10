#pragma once
// Gunfire and blood that a cutscene's clip events call for: an actor's muzzle
// flash for 0.05 s, turned by a random roll, and blood bursts at fixed spots.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_data.h"
#include "levels/actor_muzzle.h"
// The registration reads these names.
#include "levels/cutscene_messages.h"
#include "player/player_messages.h"

namespace korvane {

class CutsceneEffects : public engine::Component {
    KV_COMPONENT(CutsceneEffects, engine::Component)
public:
    static constexpr float kFlashTime = 0.05f;
    static constexpr float kBloodLife = 1;

    std::vector<ActorMuzzle> actorMuzzles;                        // designer-set
    std::vector<engine::Ref<engine::GameObject>> bloodPositions;  // designer-set
    const engine::Template* bloodSplash = nullptr;
    int lastActor = 0;

    void Start() override;
    void Update() override {}
    virtual void TurnLightOn(int i);
    virtual void TurnLightOff();
    virtual void GenerateBlood(int i);
};

}  // namespace korvane
