#pragma once
// The arena store terminal. Only the support bot it made for this visit is
// here so far: the checkpoint portals bring it along.
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace korvane {

class ArenaStore {
public:
    static engine::Ref<engine::GameObject> supportGO;  // none when no bot was bought
    static bool storeIsOpened;                         // the terminal is open
    // Only the flag is built so far: the terminal and its panels are not.
    static void CloseStore() { storeIsOpened = false; }
    static void ResetStatics();
};

}  // namespace korvane
