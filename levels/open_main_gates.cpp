/*
 * A use runs from StartAction to EndAction, where needCard decides what comes of it: a note while
 * the card is still needed, or the opening message to the gates once Unlock has cleared it.
 */
#include "levels/open_main_gates.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/note_helper.h"
#include "levels/level_object_use.h"
#include "levels/use_protocol.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(OpenMainGates) {
    t.Field("actionAnimation", &OpenMainGates::actionAnimation)
        .Field("gates", &OpenMainGates::gates)
        .Field("needCard", &OpenMainGates::needCard)
        .Field("cardMessage", &OpenMainGates::cardMessage)
        .Field("messageSent", &OpenMainGates::messageSent)
        .Method(kStartAction, &OpenMainGates::StartAction)
        .Method(kEndAction, &OpenMainGates::EndAction);
}

void OpenMainGates::StartAction(engine::Transform* owner) {
    use_protocol::StartUse(level_use::RegistryStateMachine(), actionAnimation, gameObject(), owner, true);
}

// Each branch leads on to EndUse, so the player's use is ended whatever came of it. Only the
// branch that opens the gates switches this object off.
void OpenMainGates::EndAction() {
    PlayerStateMachine* machine = level_use::RegistryStateMachine();
    if (needCard) {
        CardRequest();
    } else if (engine::GameObject* door = gates.TryGet()) {
        door->SendMessage(kOpenSectorDoor, engine::SendMessageOptions::RequireReceiver);
        gameObject()->SetActive(false);
    } else {
        // Without gates the switch stays, so that the level is not left without a way on.
        engine::Log::Error(fmt::format("the gate switch '{}' has no gates to open", gameObject()->name()));
    }
    use_protocol::EndUse(machine);
}

void OpenMainGates::CardRequest() {
    // The flag is set before the note goes out and is not cleared here, so later tries without the
    // card pass silently.
    if (messageSent) return;
    messageSent = true;
    NoteHelper::AddNote(cardMessage);
}

// This only lifts the condition; the gates open at the next use of the switch.
void OpenMainGates::Unlock() { needCard = false; }

}  // namespace korvane
