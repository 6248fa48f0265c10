/*
 * Hooks the click of the object's own button to ArenaStore::CloseStore; this happens in
 * Initialize, which answers the kInitialize message, so no click reaches Close before that has
 * run.
 */
#include "arena/close_terminal_button.h"

#include "arena/arena_store.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/button.h"

namespace korvane {

KV_REGISTER(CloseTerminalButton) { t.Method(arena_messages::kInitialize, &CloseTerminalButton::Initialize); }

void CloseTerminalButton::Initialize() {
    auto* button = GetComponent<engine::Button>();
    KV_FAIL_IF(!button, , "the terminal's close button has no button: the store closes only by the pause request");
    button->onClick.AddListener(this, [this] { Close(); });
}

void CloseTerminalButton::Close() { ArenaStore::CloseStore(); }

}  // namespace korvane
