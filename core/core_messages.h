#pragma once
// Message and delayed-call names of the game core, interned once.
#include "engine/base/name.h"

namespace korvane {

// A weapon or pickup resets its own state when the pools move it to a new drop.
inline const engine::Name kRenew{"Renew"};

// The music player's delayed switches, one second after the fade-out starts.
inline const engine::Name kPlayActionMusic{"PlayActionMusic"};
inline const engine::Name kPlayLevelMusic{"PlayLevelMusic"};

// Targets bound by scene data (the music slider, cutscene starts and ends).
inline const engine::Name kSetNewVolume{"SetNewVolume"};
inline const engine::Name kStopMusic{"StopMusic"};
inline const engine::Name kResumeMusic{"ResumeMusic"};
inline const engine::Name kStartActionMusic{"StartActionMusic"};
inline const engine::Name kStopActionMusic{"StopActionMusic"};

}  // namespace korvane

namespace korvane {

// To a generated or revived enemy's root, each with a receiver required.
inline const engine::Name kMakeEnemyWait{"makeEnemyWait"};
inline const engine::Name kMakeEnemyRun{"makeEnemyRun"};
inline const engine::Name kApplyMultiplyers{"ApplyMultiplyers"};  // Vector2: x health, y damage
inline const engine::Name kMainRevive{"MainRevive"};

// To a checkpoint portal from the arena wave generator.
inline const engine::Name kOpenPortalDoor{"OpenPortalDoor"};
inline const engine::Name kClosePortalDoor{"ClosePortalDoor"};
inline const engine::Name kCloseExitPortalDoor{"CloseExitPortalDoor"};

// Debug-panel controls of the level controller, bound by scene data.
inline const engine::Name kSetStartingSector{"SetStartingSector"};  // int
inline const engine::Name kAutoloadSwitch{"AutoloadSwitch"};        // bool
inline const engine::Name kForceLoad{"ForceLoad"};

}  // namespace korvane
