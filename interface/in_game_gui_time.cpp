#include "arena/arena_store.h"
#include "engine/base/time.h"
#include "interface/in_game_gui.h"
#include "interface/interface_messages.h"

namespace korvane {

using engine::Time;

namespace {
// Paused or in the arena store: game time is held at the pause scale by
// someone else, and bullet time must neither start nor undo it.
bool TimeIsHeld(bool paused) { return paused || ArenaStore::storeIsOpened; }
}  // namespace

void InGameGUI::SetPause(bool val) {
    if (val) {
        Time::SetTimeScale(kPauseTimeScale);
        Time::SetFixedDeltaTime(kPausePhysicsStep);
        pauseStatus = true;
        return;
    }
    pauseStatus = false;
    Time::SetFixedDeltaTime(kNormalPhysicsStep);
    Time::SetTimeScale(kNormalTimeScale);
}

void InGameGUI::BulletTime(float btime) {
    if (lastBulletTimeTimer.Seconds() <= kBulletTimeGap) return;
    if (TimeIsHeld(pauseStatus)) return;
    lastBulletTimeTimer.Reset();
    ForcedBulletTime(btime);
}

void InGameGUI::ForcedBulletTime(float btime) {
    if (TimeIsHeld(pauseStatus)) return;
    Time::SetTimeScale(kBulletTimeScale);
    Time::SetFixedDeltaTime(Time::fixedDeltaTime() * kBulletTimeScale);
    // Scaled by the slow-down so that it ends after `btime` seconds of real time.
    Invoke(interface_messages::kEndBulletTime, btime * kBulletTimeScale);
}

void InGameGUI::EndBulletTime() {
    if (TimeIsHeld(pauseStatus)) return;
    Time::SetFixedDeltaTime(kNormalPhysicsStep);
    Time::SetTimeScale(kNormalTimeScale);
}

}  // namespace korvane
