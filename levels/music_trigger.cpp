/*
 * Turns the player's entry into one call on the level's music player, to start or to stop by
 * startAction, and then switches its own object off.
 */
#include "levels/music_trigger.h"

#include "core/level_control.h"
#include "core/music_player.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "levels/trigger_volume.h"

namespace korvane {

KV_REGISTER(MusicTrigger) { t.Field("startAction", &MusicTrigger::startAction); }

void MusicTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!trigger_volume::IsPlayer(other)) return;
    MusicPlayer* music = LevelControl::musicPlayer.TryGet();
    KV_WARN_IF(!music, "music trigger {}: the level has no music player", name());
    if (music && startAction) music->StartActionMusic();
    if (music && !startAction) music->StopActionMusic();
    // Reached without a music player too, so the volume is spent either way; other colliders leave
    // it waiting.
    gameObject()->SetActive(false);
}

}  // namespace korvane
