#pragma once
// Message and delayed-call names of the game core, each declared once with
// the type of the value it carries.
#include "engine/math/types.h"
#include "engine/scene/type_registry.h"

namespace korvane {

// A weapon or pickup resets its own state when the pools move it to a new drop.
inline const engine::Message<> kRenew{"Renew"};

// The music player's delayed switches, one second after the fade-out starts.
inline const engine::Message<> kPlayActionMusic{"PlayActionMusic"};
inline const engine::Message<> kPlayLevelMusic{"PlayLevelMusic"};

// Targets bound by scene data (the music slider, cutscene starts and ends).
inline const engine::Message<float> kSetNewVolume{"SetNewVolume"};
inline const engine::Message<float> kStopMusic{"StopMusic"};
inline const engine::Message<float> kResumeMusic{"ResumeMusic"};
inline const engine::Message<> kStartActionMusic{"StartActionMusic"};
inline const engine::Message<> kStopActionMusic{"StopActionMusic"};

}  // namespace korvane

namespace korvane {

// To a generated or revived enemy's root, each with a receiver required.
inline const engine::Message<> kMakeEnemyWait{"makeEnemyWait"};
inline const engine::Message<> kMakeEnemyRun{"makeEnemyRun"};
inline const engine::Message<engine::Vector2> kApplyMultiplyers{"ApplyMultiplyers"};  // Vector2: x health, y damage
inline const engine::Message<> kMainRevive{"MainRevive"};

// To a checkpoint portal from the arena wave generator.
inline const engine::Message<> kOpenPortalDoor{"OpenPortalDoor"};
inline const engine::Message<> kClosePortalDoor{"ClosePortalDoor"};
inline const engine::Message<> kCloseExitPortalDoor{"CloseExitPortalDoor"};

// Debug-panel controls of the level controller, bound by scene data.
inline const engine::Message<int> kSetStartingSector{"SetStartingSector"};  // int
inline const engine::Message<bool> kAutoloadSwitch{"AutoloadSwitch"};       // bool
inline const engine::Message<> kForceLoad{"ForceLoad"};

}  // namespace korvane
