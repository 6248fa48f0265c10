#pragma once
// The player's action and lock hub. Only the class is here so far: the level's registry names it.
#include "engine/scene/component.h"

namespace korvane {

class PlayerStateMachine : public engine::Component {
    KV_COMPONENT(PlayerStateMachine, engine::Component)
};

}  // namespace korvane
