#pragma once
// Names the interface's components answer to: scene-bound UI listeners and
// named messages. Declared once; senders and registrations use these.
#include "engine/base/name.h"
#include "engine/scene/type_registry.h"

namespace korvane::interface_messages {

// Value-changed listener of the language dropdowns, bound in scene data.
inline const engine::Name kSetNewLang{"SetNewLang"};

// The interface's delayed calls: the halves of a scene change after the
// loading screen's fade, and the restart after the death panel.
inline const engine::Message<> kActualRestart{"ActualRestart"};
inline const engine::Message<> kActualLoad{"ActualLoad"};
inline const engine::Message<> kRestartLevel{"RestartLevel"};

// Pause menu buttons, bound in scene data.
inline const engine::Message<> kOpenMenu{"OpenMenu"};
inline const engine::Message<> kCloseMenu{"CloseMenu"};
inline const engine::Message<> kShowSMSPanel{"ShowSMSPanel"};
inline const engine::Message<> kShowSettingsPanel{"ShowSettingsPanel"};
inline const engine::Message<> kShowDebugPanel{"ShowDebugPanel"};
inline const engine::Message<> kRemoveAllMessages{"RemoveAllMessages"};
inline const engine::Message<> kQuit{"Quit"};
inline const engine::Message<> kSkipCutscene{"SkipCutscene"};
inline const engine::Message<int> kLoadNextLevel{"LoadNextLevel"};

}  // namespace korvane::interface_messages
