#include "player/player_state_machine.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(PlayerStateMachine) {}

}  // namespace korvane
