/*
 * Sends the camera to the marker on the first entry, then switches its own collider off so that no
 * later body restarts the flight. The note is left to a delayed call of Note.
 */
#include "levels/camera_move_trigger.h"

#include "engine/anim/animation.h"
#include "engine/scene/field_codec.h"
#include "interface/note_helper.h"
#include "levels/trigger_volume.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(CameraMoveTrigger) {
    t.Field("destinationObj", &CameraMoveTrigger::destinationObj)
        .Field("moveTime", &CameraMoveTrigger::moveTime)
        .Field("holdTime", &CameraMoveTrigger::holdTime)
        .Field("ani", &CameraMoveTrigger::ani)
        .Field("messageCode", &CameraMoveTrigger::messageCode)
        .Method(kNote, &CameraMoveTrigger::Note);
}

void CameraMoveTrigger::OnTriggerEnter(engine::Collider* /*other*/) {
    PlayerStateMachine::MoveCameraTo(destinationObj.TryGet(), moveTime, holdTime);
    trigger_volume::DisableCollider(*this);
    // Out, hold and back: with the default 5 s and 3 s the note comes after 2 * 5 + 3 = 13 s.
    if (!messageCode.empty()) Invoke(kNote, 2 * moveTime + holdTime);
}

void CameraMoveTrigger::Note() { NoteHelper::AddNote(messageCode); }

}  // namespace korvane
