/*
 * Builds the switch on the shared use protocol: StartAction begins the player's action, and
 * EndAction releases the player and then applies the lasting changes to the objects and the notes.
 */
#include "levels/underground_activate_power.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/note_helper.h"
#include "levels/level_object_use.h"
#include "levels/use_protocol.h"

namespace korvane {

KV_REGISTER(UndergroundActivatePower) {
    t.Field("addMessageObj", &UndergroundActivatePower::addMessageObj)
        .Field("openDoorObj", &UndergroundActivatePower::openDoorObj)
        .Field("actionAnimation", &UndergroundActivatePower::actionAnimation)
        .Field("noteCode", &UndergroundActivatePower::noteCode)
        .Field("noteToRemove", &UndergroundActivatePower::noteToRemove)
        .Method(kStartAction, &UndergroundActivatePower::StartAction)
        .Method(kEndAction, &UndergroundActivatePower::EndAction);
}

void UndergroundActivatePower::StartAction(engine::Transform* owner) {
    // The last argument asks for the turning variant, which is why the owner's transform is passed
    // along.
    use_protocol::StartUse(level_use::RegistryStateMachine(), actionAnimation, gameObject(), owner, true);
}

void UndergroundActivatePower::EndAction() {
    // The player is released first, while this object, the caller of the action, is still active.
    use_protocol::EndUse(level_use::RegistryStateMachine());
    if (auto* object = addMessageObj.TryGet()) object->SetActive(false);
    if (auto* object = openDoorObj.TryGet()) object->SetActive(true);
    NoteHelper::AddNote(noteCode);
    NoteHelper::RemoveNote(noteToRemove);
    // Comes last, once the objects and notes are done, and takes the switch out of use.
    gameObject()->SetActive(false);
}

}  // namespace korvane
