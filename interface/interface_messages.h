#pragma once
// Names the interface's components answer to: scene-bound UI listeners,
// named messages and delayed calls. Declared once; senders and registrations
// use these.
#include "engine/base/name.h"
#include "engine/scene/type_registry.h"

namespace korvane::interface_messages {

// Value-changed listener of the language dropdowns, bound in scene data.
inline const engine::Name kSetNewLang{"SetNewLang"};

// Delayed call of InGameGUI that ends bullet time.
inline const engine::Message<> kEndBulletTime{"EndBulletTime"};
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

// The input controller's settings and HUD controls, bound in scene data.
inline const engine::Name kSetViewSensitivity{"SetViewSensitivity"};
inline const engine::Name kSetAimingSensitivity{"SetAimingSensitivity"};
inline const engine::Name kSetAimButtonOffsetX{"SetAimButtonOffsetX"};
inline const engine::Name kSetAimButtonOffsetY{"SetAimButtonOffsetY"};
inline const engine::Name kSetAimButtonScale{"SetAimButtonScale"};
inline const engine::Name kRevealCurrentTouchButtons{"RevealCurrentTouchButtons"};
inline const engine::Name kHideTouchButtons{"HideTouchButtons"};

}  // namespace korvane::interface_messages

// Settings panels and the main menu: listeners bound in scene data, and the
// menu's delayed loads.
namespace korvane::interface_messages {

inline const engine::Name kSetNewValue{"SetNewValue"};
inline const engine::Name kSetNewVolume{"SetNewVolume"};
inline const engine::Name kSetNewRes{"SetNewRes"};
inline const engine::Name kSetNewDiff{"SetNewDiff"};
inline const engine::Name kSetQuality{"SetQuality"};
inline const engine::Name kSetLimit{"SetLimit"};
inline const engine::Name kTurnVR{"TurnVR"};
inline const engine::Name kTurnTriggerMode{"TurnTriggerMode"};
inline const engine::Name kTurnFPSMode{"TurnFPSMode"};
inline const engine::Name kTurnYInverse{"TurnYInverse"};

inline const engine::Name kStartButton{"StartButton"};
inline const engine::Name kSetDifficultyAndStart{"SetDifficultyAndStart"};
inline const engine::Name kStartGame{"StartGame"};
// The menu's delayed load, and the test buttons' direct one (with a build index).
inline const engine::Name kLoadLevel{"LoadLevel"};
inline const engine::Name kLoadChapter{"LoadChapter"};
inline const engine::Name kCancelLoadChapter{"CancelLoadChapter"};
inline const engine::Name kProceedLoadingChapter{"ProceedLoadingChapter"};
inline const engine::Name kConfigureLoadArena{"ConfigureLoadArena"};
inline const engine::Name kLoadArena{"LoadArena"};
inline const engine::Name kActualLoadArena{"ActualLoadArena"};
inline const engine::Name kLoadNetworkTest{"LoadNetworkTest"};
inline const engine::Name kRateUs{"RateUs"};
inline const engine::Name kOpenKV1{"OpenKV1"};
inline const engine::Name kOpenKVD{"OpenKVD"};
inline const engine::Name kVkGroup{"VkGroup"};
inline const engine::Name kFbGroup{"FbGroup"};
inline const engine::Name kOpenResourcesFail{"OpenResourcesFail"};
inline const engine::Name kDryStart{"DryStart"};
inline const engine::Name kDelDryStart{"DelDryStart"};
inline const engine::Name kStopBlinking{"StopBlinking"};

}  // namespace korvane::interface_messages
