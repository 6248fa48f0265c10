/*
 * Lets the player choose a support bot by level alone; no price is read or paid. Start loads the
 * experience data, then reads the needed level from list line id and gates the button, and a click
 * leaves the choice in the store.
 */
#include "arena/arena_support_button_menu.h"

#include "arena/arena_store.h"
#include "arena/exp.h"
#include "arena/store_button_parts.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace sb = store_button;

KV_REGISTER(ArenaSupportButtonMenu) {
    t.Field("lvlText", &ArenaSupportButtonMenu::lvlText)
        .Field("lvlPic", &ArenaSupportButtonMenu::lvlPic)
        .Field("id", &ArenaSupportButtonMenu::id);
}

void ArenaSupportButtonMenu::Start() {
    Exp::LoadExpData();
    Initialize();
    Refresh();
}

void ArenaSupportButtonMenu::Initialize() {
    butt = sb::Listen(this, &ArenaSupportButtonMenu::BuyThis);
    // kLevelNeeded is an index, so the line needs one field more than that: index 3 would take
    // four fields.
    const auto f = sb::ListLine(ArenaStore::kSupportList, id, ArenaStore::kLevelNeeded + 1);
    if (!f) return;
    lvl = sb::WholeField(*f, ArenaStore::kLevelNeeded, ArenaStore::kSupportList, id);
    sb::LevelGate(butt.TryGet(), lvlPic.TryGet(), lvl);
    sb::SetText(lvlText.TryGet(), "LVL" + (*f)[ArenaStore::kLevelNeeded]);
}

void ArenaSupportButtonMenu::Refresh() { sb::LevelGate(butt.TryGet(), lvlPic.TryGet(), lvl); }

void ArenaSupportButtonMenu::OnEnable() {
    if (!butt) butt = GetComponent<engine::Button>();
    Refresh();
}

// Stored one higher than the id: bot 0 becomes 1, so a choice from ids of 0 upward is never 0.
void ArenaSupportButtonMenu::BuyThis() { ArenaStore::chosenSupport = id + 1; }

}  // namespace korvane
