#pragma once
// Message and delayed-call names of the wave and ambush spawners, interned once.
#include "engine/scene/type_registry.h"

namespace korvane {

// To a cell door.
inline const engine::Message<> kCloseDoor{"CloseDoor"};
inline const engine::Message<> kOpenDoor{"OpenDoor"};
// A spawner's own delayed calls.
inline const engine::Message<> kCloseAllDoors{"CloseAllDoors"};
inline const engine::Message<> kOpenAllDoors{"OpenAllDoors"};
inline const engine::Message<> kFirstGeneration{"FirstGeneration"};
// To the timed survival mode's store terminal.
inline const engine::Message<> kOpenAcess{"OpenAcess"};
inline const engine::Message<> kCloseAcess{"CloseAcess"};

}  // namespace korvane
