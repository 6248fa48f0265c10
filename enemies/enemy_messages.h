#pragma once
// Message and delayed-call names of the enemy framework, interned once.
#include "engine/base/name.h"

namespace korvane {

// From the health component to its own object as the body dies.
inline const engine::Name kKillMain{"KillMain"};
// The health component's own call, 2 s after a ragdoll death.
inline const engine::Name kSetToRespawn{"SetToRespawn"};

}  // namespace korvane
