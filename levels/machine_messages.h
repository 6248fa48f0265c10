#pragma once
// Message and delayed-call names of the battery puzzle, the hazards and the
// level action objects, each declared once with the type of its value.
// "StartAction", "EndAction", "GetDamage" and "Kill" are the player's
// (player/player_messages.h); "TurnPowerOn", "TurnPowerOff", "Activate",
// "OpenSectorDoor" and "OpenDoor" the level objects' (levels/levels_messages.h).
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "levels/levels_messages.h"

namespace korvane::machine_messages {

// A battery leaving the hand at a zone hands itself over (receiver required).
inline const engine::Message<engine::Transform*> kInteractAction{"InteractAction"};
// A battery picked out of its socket (receiver required).
inline const engine::Message<> kUninstall{"Uninstall"};
// To the object of a video trigger: its video starts.
inline const engine::Message<> kMakeAction{"MakeAction"};

// The battery's own delayed steps.
inline const engine::Message<> kAttachBattery{"AttachBattery"};
inline const engine::Message<> kEndMidAction{"EndMidAction"};
inline const engine::Message<> kEndDropAction{"EndDropAction"};
inline const engine::Message<> kEndInstallAction{"EndInstallAction"};
// The socket's hum after the power-on sound.
inline const engine::Message<> kStartLoopSound{"StartLoopSound"};
// The weak floor's delayed steps.
inline const engine::Message<> kBreakFloorByLeg{"BreakFloorByLeg"};
inline const engine::Message<> kActivateBattery{"ActivateBattery"};
// The lift platform starts once the camera has arrived.
inline const engine::Message<> kPlayAni{"PlayAni"};

}  // namespace korvane::machine_messages
