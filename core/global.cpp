/*
 * Defines the two shared references and registers one reset, under the Scene lifetime, that clears
 * them both.
 */
#include "core/global.h"

#include "core/statics_reset.h"
#include "interface/in_game_gui.h"
#include "player/player_damage_reciever.h"

namespace korvane {

namespace {
const StaticsReset kStatics{&Global::ResetStatics, StaticsLife::Scene};
}  // namespace

engine::Ref<InGameGUI> Global::gameGUI;
engine::Ref<PlayerDamageReciever> Global::damRec;

void Global::ResetStatics() {
    gameGUI = nullptr;
    damRec = nullptr;
}

}  // namespace korvane
