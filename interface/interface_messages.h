#pragma once
// Names the interface's components answer to: scene-bound UI listeners and
// named messages. Declared once; senders and registrations use these.
#include "engine/base/name.h"

namespace korvane::interface_messages {

// Value-changed listener of the language dropdowns, bound in scene data.
inline const engine::Name kSetNewLang{"SetNewLang"};

}  // namespace korvane::interface_messages
