#pragma once
// Message and delayed-call names of the battery puzzle, the hazards and the
// level action objects, each declared once with the type of its value.
// "StartAction", "EndAction", "GetDamage" and "Kill" are the player's
// (player/player_messages.h).
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace korvane::machine_messages {

// A battery leaving the hand at a zone hands itself over (receiver required).
inline const engine::Message<engine::Transform*> kInteractAction{"InteractAction"};
// A battery picked out of its socket (receiver required).
inline const engine::Message<> kUninstall{"Uninstall"};
// From a socket to what it powers, and to the gate switch.
inline const engine::Message<> kTurnPowerOn{"TurnPowerOn"};
inline const engine::Message<> kTurnPowerOff{"TurnPowerOff"};
inline const engine::Message<> kActivate{"Activate"};
// To sector gates and to a remote-controlled door.
inline const engine::Message<> kOpenSectorDoor{"OpenSectorDoor"};
inline const engine::Message<> kOpenDoor{"OpenDoor"};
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
