#pragma once
// Message names of the arena mode, each declared once with its value type.
#include "engine/scene/type_registry.h"
#include "levels/levels_messages.h"

namespace korvane::arena_messages {

// From the store to every object of its terminal (no receiver required):
// once when the terminal is built, and after each purchase and each opening.
inline const engine::Message<> kInitialize{"Initialize"};
inline const engine::Message<> kRefresh{"Refresh"};
// To the selected weapon-slot button: the weapon item that now fills it.
inline const engine::Message<int> kUpdateSlot{"UpdateSlot"};
// To the usable terminal: it can or can no longer be used.
inline const engine::Message<> kOpenAcess{"OpenAcess"};
inline const engine::Message<> kCloseAcess{"CloseAcess"};
// To a cell door from the sector-pass lock: the level objects' name.
using korvane::kOpenDoor;

}  // namespace korvane::arena_messages
