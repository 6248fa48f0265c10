/*
 * The card keeps no record of being taken. EndAction instead clears the condition on the linked
 * gate switch, removes the note and switches the card's object off.
 */
#include "levels/pick_up_card.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/note_helper.h"
#include "levels/level_object_use.h"
#include "levels/use_protocol.h"

namespace korvane {

KV_REGISTER(PickUpCard) {
    t.Field("actionAnimation", &PickUpCard::actionAnimation)
        .Field("removeMessage", &PickUpCard::removeMessage)
        .Field("gateScript", &PickUpCard::gateScript)
        .Method(kStartAction, &PickUpCard::StartAction)
        .Method(kEndAction, &PickUpCard::EndAction);
}

void PickUpCard::StartAction(engine::Transform* owner) {
    use_protocol::StartUse(level_use::RegistryStateMachine(), actionAnimation, gameObject(), owner, true);
}

void PickUpCard::EndAction() {
    use_protocol::EndUse(level_use::RegistryStateMachine());
    // With no switch linked the card still disappears and the use still ends; only the error tells
    // of it.
    if (OpenMainGates* gate = gateScript.TryGet()) gate->Unlock();
    else engine::Log::Error(fmt::format("the key card '{}' opens no gates", gameObject()->name()));
    // Asked for whether or not the switch has posted its note, since the card can be found first.
    NoteHelper::RemoveNote(removeMessage);
    gameObject()->SetActive(false);
}

}  // namespace korvane
