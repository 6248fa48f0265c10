/*
 * Opens the store when the terminal is used and turns the player towards it. StartAction depends
 * on the user's transform and the shared player state machine, while the two access messages
 * switch the collider found in Awake, and with it the terminal's use, off and on.
 */
#include "arena/arena_terminal_action.h"

#include "arena/arena_store.h"
#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/field_codec.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(ArenaTerminalAction) {
    t.Method(kStartAction, &ArenaTerminalAction::StartAction)
        .Method(arena_messages::kCloseAcess, &ArenaTerminalAction::CloseAcess)
        .Method(arena_messages::kOpenAcess, &ArenaTerminalAction::OpenAcess);
}

void ArenaTerminalAction::Awake() {
    thisCollider = GetComponent<engine::Collider>();
    KV_WARN_IF(!thisCollider, "the store terminal '{}' has no collider: it cannot be used", gameObject()->name());
}

void ArenaTerminalAction::StartAction(engine::Transform* owner) {
    KV_FAIL_IF(!owner, , "the store terminal was used by nobody");
    // This is the user's transform, not the terminal's: BuySupport places a bought bot beside it.
    ArenaStore::terminalTransform = owner;
    ArenaStore::OpenStore();
    PlayerStateMachine* psm = LevelControl::playerStateMachine.TryGet();
    // The store is already open at this point, so a missing state machine costs only the turn.
    KV_FAIL_IF(!psm, , "no player state machine to turn to the store terminal");
    psm->RotateToOverTime(engine::LookRotation(transform()->position() - owner->position()), kTurnTime);
}

void ArenaTerminalAction::CloseAcess() {
    if (engine::Collider* c = thisCollider.TryGet()) c->SetEnabled(false);
}

void ArenaTerminalAction::OpenAcess() {
    if (engine::Collider* c = thisCollider.TryGet()) c->SetEnabled(true);
}

}  // namespace korvane
