/*
 * Posts the note when the player enters, then disables the volume's collider so that it is not
 * posted again.
 */
#include "levels/info_trigger.h"

#include "engine/scene/field_codec.h"
#include "engine/ui/sprite.h"
#include "interface/note_helper.h"
#include "levels/trigger_volume.h"

namespace korvane {

KV_REGISTER(InfoTrigger) { t.Field("noteCode", &InfoTrigger::noteCode).Field("icon", &InfoTrigger::icon); }

void InfoTrigger::OnTriggerEnter(engine::Collider* other) {
    // Others leave before the collider is disabled, so a bot cannot use up the note.
    if (!trigger_volume::IsPlayer(other)) return;
    if (icon) NoteHelper::AddNote(noteCode, icon);
    else NoteHelper::AddNote(noteCode);
    trigger_volume::DisableCollider(*this);
}

}  // namespace korvane
