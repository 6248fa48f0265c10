/*
 * Shortens the inherited reload by an amount fixed at its start.
 */
#include "player/pw_shotgun.h"

#include <algorithm>

namespace korvane {

KV_REGISTER(PWShotgun) {}

void PWShotgun::Reload() {
    if (reloading) return;
    // Read before the timer starts, from the shells still loaded: 3 shells end the reload 0.6 s
    // early.
    reloadingTimeFix = shot::ReloadShortening(bulletsInMag);
    StartReloadTimer();
}

void PWShotgun::CheckReloading() { EndReloadAfter(ReloadClipLength() - reloadingTimeFix); }

}  // namespace korvane
