/*
 * Ends a level when something enters the volume: a coroutine takes control from the player, hides
 * the HUD, starts a fade and then asks the interface to restart the level. Each reference is
 * optional, and its step is skipped when it is empty.
 */
#include "levels/alpha_game_restart.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "interface/in_game_gui.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(AlphaGameRestart) {
    t.Field("inGameGui", &AlphaGameRestart::inGameGui)
        .Field("guiHolder", &AlphaGameRestart::guiHolder)
        .Field("playerStateMachine", &AlphaGameRestart::playerStateMachine);
}

void AlphaGameRestart::OnTriggerEnter(engine::Collider* /*other*/) { StartCoroutine(Restart()); }

engine::Routine AlphaGameRestart::Restart() {
    if (auto* player = playerStateMachine.TryGet()) player->DisablePlayerAndCameraControl();
    if (auto* hud = guiHolder.TryGet()) hud->SetActive(false);
    InGameGUI* gui = inGameGui.TryGet();
    KV_WARN_IF(!gui, "AlphaGameRestart {}: no interface to fade and restart the level", name());
    if (gui) gui->ScreenFadeIn(kFadeSeconds);
    co_await engine::WaitForSeconds(kFadeSeconds);
    // Looked up again, because the interface may have been destroyed during the wait, which would
    // leave the earlier pointer dangling.
    if (auto* later = inGameGui.TryGet()) later->RestartLevel();
}

}  // namespace korvane
