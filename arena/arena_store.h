#pragma once
// The arena store terminal. Only the support bot it made for this visit and
// whether it is open are here so far: the checkpoint portals bring the bot
// along, and bullet time keeps off while the store is open.
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace korvane {

class ArenaStore {
public:
    static engine::Ref<engine::GameObject> supportGO;  // none when no bot was bought
    static bool storeIsOpened;                         // the terminal is open
    // Only the flag is built so far: the terminal and its panels are not.
    static void CloseStore() { storeIsOpened = false; }
    static void OpenStore() { storeIsOpened = true; }
    // Builds the store at the interface's start in an arena; not built yet.
    static void Configure() {}
    static void ResetStatics();
};

}  // namespace korvane
