#pragma once
// Message and delayed-call names of the cutscene players, the video
// sequences and the tutorial, each declared once with the type of its value.
// "StartAction", "EndAction", "GetDamage" and "TurnLightOff" are the player's
// (player/player_messages.h), "StartCutsceneActions" the grenade boss's
// (enemies/enemy_messages.h), "OpenDoors" the level objects'
// (levels/levels_messages.h).
#include "engine/scene/type_registry.h"

namespace korvane::cutscene_messages {

// A cutscene's starter is told when its cutscene ended (no receiver required).
inline const engine::Message<> kCutsceneEnded{"CutsceneEnded"};

// Clip events of a cutscene object.
inline const engine::Message<> kStopCutscene{"StopCutscene"};
inline const engine::Message<> kPlayCutscene{"PlayCutscene"};
inline const engine::Message<float> kScreenFadeIn{"ScreenFadeIn"};    // seconds
inline const engine::Message<float> kScreenFadeOut{"ScreenFadeOut"};  // seconds
inline const engine::Message<bool> kTurnCamera{"TurnCamera"};
inline const engine::Message<> kSwitchCamera{"SwitchCamera"};
inline const engine::Message<int> kTurnLightOn{"TurnLightOn"};      // index of the actor's muzzle
inline const engine::Message<int> kGenerateBlood{"GenerateBlood"};  // index of the blood spot
inline const engine::Message<> kShowPistol{"ShowPistol"};
inline const engine::Message<> kCloseDoors{"CloseDoors"};

// A video sequence's delayed steps.
inline const engine::Message<> kPlayMovie{"PlayMovie"};
inline const engine::Message<> kFadeOutCompletely{"FadeOutCompletely"};
inline const engine::Message<> kDeact{"Deact"};

}  // namespace korvane::cutscene_messages
