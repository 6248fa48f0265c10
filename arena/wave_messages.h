#pragma once
// Message and delayed-call names of the wave and ambush spawners, interned once.
// To cell doors they send the level objects' "CloseDoor" and "OpenDoor",
// to the timed mode's terminal the store's "OpenAcess" and "CloseAcess".
#include "arena/arena_messages.h"
#include "engine/scene/type_registry.h"
#include "levels/levels_messages.h"

namespace korvane {

using arena_messages::kCloseAcess;
using arena_messages::kOpenAcess;

// A spawner's own delayed calls.
inline const engine::Message<> kCloseAllDoors{"CloseAllDoors"};
inline const engine::Message<> kOpenAllDoors{"OpenAllDoors"};
inline const engine::Message<> kFirstGeneration{"FirstGeneration"};

}  // namespace korvane
