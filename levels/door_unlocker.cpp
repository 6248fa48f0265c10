/*
 * Plays a use animation on the player and does the unlocking in EndAction. StartAction finds the
 * user's state machine and hands it the clip; EndAction releases the machine and then acts on the
 * hinged door or, failing that, the sector gate. Both branches can swap objective notes, the first
 * through the door's own lock parameters.
 */
#include "levels/door_unlocker.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"
#include "interface/note_helper.h"
#include "levels/generic_door.h"
#include "levels/level_object_use.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

KV_REGISTER(DoorUnlocker) {
    t.Field("actionAnimation", &DoorUnlocker::actionAnimation)
        .Field("door", &DoorUnlocker::door)
        .Field("sectorDoor", &DoorUnlocker::sectorDoor)
        .Field("actionMessageCode", &DoorUnlocker::actionMessageCode)
        .Field("removeMessage", &DoorUnlocker::removeMessage)
        .Field("customObjectiveImage", &DoorUnlocker::customObjectiveImage)
        .Method(kStartAction, &DoorUnlocker::StartAction)
        .Method(kEndAction, &DoorUnlocker::EndAction);
}

void DoorUnlocker::Start() {
    engine::GameObject* global = engine::GameObject::Find("_global");
    gameGui = global ? global->GetComponent<InGameGUI>() : nullptr;
}

void DoorUnlocker::StartAction(engine::Transform* owner) {
    weaponController = level_use::WeaponControllerOn(owner);
    PlayerStateMachine* machine = weaponController ? weaponController->state.TryGet() : nullptr;
    KV_FAIL_IF(machine == nullptr, , "door unlocker {}: the user has no state machine", name());
    machine->ExternalAction(actionAnimation, level_use::ClipLength(actionAnimation), level_use::kUseFade, gameObject(),
                            true);
}

void DoorUnlocker::EndAction() {
    WeaponController* weapons = weaponController.TryGet();
    if (PlayerStateMachine* machine = weapons ? weapons->state.TryGet() : nullptr) machine->EndExternalAction(true);
    // A set door wins: sectorDoor is not looked at then, and with neither set the use ends with no
    // further effect.
    if (door) EndGenericDoorAction();
    else if (sectorDoor) EndSectorDoorAction();
}

void DoorUnlocker::EndGenericDoorAction() {
    GenericDoor& unlocked = *door;
    // UnlockDoor takes away the note stored under the door's current objCode, so it must run
    // before objCode is replaced below.
    unlocked.UnlockDoor();
    if (!actionMessageCode.empty()) NoteHelper::AddNote(actionMessageCode, unlocked.lockParameters.objImage);
    // The player's first walk through the door then takes this note away.
    unlocked.lockParameters.objCode = actionMessageCode;
    // Makes the unlocker single-use; the sector gate branch leaves the object active.
    gameObject()->SetActive(false);
}

void DoorUnlocker::EndSectorDoorAction() {
    sectorDoor->gameObject()->SendMessage(kOpenSectorDoor, engine::SendMessageOptions::RequireReceiver);
    if (!actionMessageCode.empty()) NoteHelper::AddNote(actionMessageCode, customObjectiveImage);
    if (removeMessage.empty()) return;
    // With no interface found at Start, the note is removed through NoteHelper instead.
    if (InGameGUI* gui = gameGui.TryGet()) gui->RemoveObjectiveByCode(removeMessage);
    else NoteHelper::RemoveNote(removeMessage);
}

}  // namespace korvane
