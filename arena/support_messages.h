#pragma once
// Message and delayed-call names of the support bots, interned once.
#include "engine/scene/type_registry.h"

namespace korvane {

// From the store to the free support bot it places: the bot gets its lives.
inline const engine::Message<> kTurnArenaMode{"TurnArenaMode"};
// From a turret zone to each "Swat" body that enters it.
inline const engine::Message<> kTurretMode{"TurretMode"};
// A support gun's own call, 0.05 s after the muzzle flash.
inline const engine::Message<> kSupportLightOff{"TurnLightOff"};

}  // namespace korvane
