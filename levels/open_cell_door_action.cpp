/*
 * A use comes in two calls. StartAction hands the clip, this object and the user to the shared use
 * helper; EndAction opens the door, ends the player's external action and switches the lever off.
 */
#include "levels/open_cell_door_action.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/cell_door.h"
#include "levels/level_object_use.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(OpenCellDoorAction) {
    t.Field("actionAnimation", &OpenCellDoorAction::actionAnimation)
        .Field("cellDoor", &OpenCellDoorAction::cellDoor)
        .Method(kStartAction, &OpenCellDoorAction::StartAction)
        .Method(kEndAction, &OpenCellDoorAction::EndAction);
}

void OpenCellDoorAction::StartAction(engine::Transform* owner) {
    if (PlayerStateMachine* machine = level_use::RegistryStateMachine())
        level_use::CommonUseStart(*machine, actionAnimation, gameObject(), owner);
}

void OpenCellDoorAction::EndAction() {
    // A missing door only logs an error. The steps below still run, so the player's action is
    // ended and the lever goes in both cases.
    if (CellDoor* door = cellDoor.TryGet()) door->OpenDoor();
    else engine::Log::Error(fmt::format("lever {} has no cell door", name()));
    if (PlayerStateMachine* machine = level_use::RegistryStateMachine()) machine->EndExternalAction(true);
    gameObject()->SetActive(false);
}

}  // namespace korvane
