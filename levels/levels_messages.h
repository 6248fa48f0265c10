#pragma once
// Message and delayed-call names of the level objects, each declared once
// with the type of the value it carries. "StartAction", "EndAction",
// "GetDamage", "PickAmmo" and the stab messages are the player's
// (player/player_messages.h).
#include "engine/scene/type_registry.h"

namespace korvane {

// To a sector gate: from door unlockers, gate triggers and level switches.
inline const engine::Message<> kOpenSectorDoor{"OpenSectorDoor"};
inline const engine::Message<> kCloseDoorFast{"CloseDoorFast"};
// To cell doors (and hinged doors for "CloseDoor") from the ambush and wave generators.
inline const engine::Message<> kOpenDoor{"OpenDoor"};
inline const engine::Message<> kCloseDoor{"CloseDoor"};
// From a battery place as its battery goes in or comes out.
inline const engine::Message<> kTurnPowerOn{"TurnPowerOn"};
inline const engine::Message<> kTurnPowerOff{"TurnPowerOff"};
// From a single-use activator to its target.
inline const engine::Message<> kActivate{"Activate"};

// The knife lock's own delayed call, 0.5 s after the stab.
inline const engine::Message<> kOpenDoors{"OpenDoors"};

}  // namespace korvane
