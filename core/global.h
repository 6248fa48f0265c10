#pragma once
// The second small registry: set by the interface and the player's health as
// they are created.
#include "engine/scene/object.h"

namespace korvane {

class InGameGUI;
class PlayerDamageReciever;

struct Global {
    static engine::Ref<InGameGUI> gameGUI;
    static engine::Ref<PlayerDamageReciever> damRec;
    static void ResetStatics();
};

}  // namespace korvane
