#pragma once
// A volume that ends the level: the player freezes, the screen goes black
// over 5 s and the level restarts. It stays armed; every body that enters
// starts its own countdown.
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace korvane {

class InGameGUI;
class PlayerStateMachine;

class AlphaGameRestart : public engine::Component {
    KV_COMPONENT(AlphaGameRestart, engine::Component)
public:
    static constexpr float kFadeSeconds = 5;

    engine::Ref<InGameGUI> inGameGui;
    engine::Ref<engine::GameObject> guiHolder;
    engine::Ref<PlayerStateMachine> playerStateMachine;

    void OnTriggerEnter(engine::Collider* other) override;
    virtual engine::Routine Restart();
};

}  // namespace korvane
