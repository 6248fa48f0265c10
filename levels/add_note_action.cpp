/*
 * Splits using a note into two messages: StartAction hands the clip and this object to the
 * player's state machine, and EndAction ends the external action and adds the note.
 */
#include "levels/add_note_action.h"

#include "engine/scene/field_codec.h"
#include "interface/note_helper.h"
#include "levels/level_object_use.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(AddNoteAction) {
    t.Field("actionAnimation", &AddNoteAction::actionAnimation)
        .Field("noteCode", &AddNoteAction::noteCode)
        .Field("addOnce", &AddNoteAction::addOnce)
        .Field("added", &AddNoteAction::added)
        .Method(kStartAction, &AddNoteAction::StartAction)
        .Method(kEndAction, &AddNoteAction::EndAction);
}

void AddNoteAction::StartAction(engine::Transform* owner) {
    if (PlayerStateMachine* machine = level_use::RegistryStateMachine())
        level_use::CommonUseStart(*machine, actionAnimation, gameObject(), owner);
}

void AddNoteAction::EndAction() {
    if (PlayerStateMachine* machine = level_use::RegistryStateMachine()) machine->EndExternalAction(true);
    // Skipped only when both flags are set; with addOnce false each use adds the note again. It
    // does not depend on a state machine being found.
    if (!(addOnce && added)) NoteHelper::AddNote(noteCode);
    added = true;
}

}  // namespace korvane
