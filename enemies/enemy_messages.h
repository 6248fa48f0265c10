#pragma once
// Message and delayed-call names of the enemy framework, interned once.
#include "engine/scene/type_registry.h"

namespace korvane {

// From the health component to its own object as the body dies.
inline const engine::Message<> kKillMain{"KillMain"};
// The health component's own call, 2 s after a ragdoll death.
inline const engine::Message<> kSetToRespawn{"SetToRespawn"};

}  // namespace korvane
