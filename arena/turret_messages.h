#pragma once
// The carryable turret's own delayed calls; the messages it answers are the
// player's (player/player_messages.h).
#include "engine/scene/type_registry.h"

namespace korvane {

inline const engine::Message<> kAttachBattery{"AttachBattery"};
inline const engine::Message<> kEndMidAction{"EndMidAction"};

}  // namespace korvane
