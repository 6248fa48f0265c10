/*
 * Adds one note when a collider on the player layer enters, with the sprite if one is set and as
 * plain text otherwise.
 */
#include "levels/add_objective.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/note_helper.h"
#include "levels/level_object_use.h"

namespace korvane {

KV_REGISTER(AddObjective) { t.Field("sprite", &AddObjective::sprite).Field("objCode", &AddObjective::objCode); }

void AddObjective::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || other->gameObject()->layer() != level_use::kPlayerLayer || objectiveAdded) return;
    // The volume stays active, so this flag alone turns later entries away.
    objectiveAdded = true;
    if (sprite != nullptr) SetComplexObjective();
    else SetTextObjective();
}

void AddObjective::SetTextObjective() { NoteHelper::AddNote(objCode); }

void AddObjective::SetComplexObjective() { NoteHelper::AddNote(objCode, sprite); }

}  // namespace korvane
