/*
 * Fills a store button from one list line and decides whether it can be clicked. ShowItem keeps
 * the level and price that Refresh later gates on, so a derived button shows its item first and
 * refreshes after.
 */
#include "arena/arena_store_button.h"

#include "arena/store_button_parts.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ArenaStoreButton) {
    t.Field("lvlText", &ArenaStoreButton::lvlText)
        .Field("lvlPic", &ArenaStoreButton::lvlPic)
        .Method(arena_messages::kInitialize, &ArenaStoreButton::Initialize)
        .Method(arena_messages::kRefresh, &ArenaStoreButton::Refresh);
}

void ArenaStoreButton::Refresh() {
    store_button::LevelGate(butt.TryGet(), lvlPic.TryGet(), lvl);
    store_button::CashGate(butt.TryGet(), static_cast<float>(price));
}

std::optional<std::string> ArenaStoreButton::ShowItem(const char* listName, int line,
                                                      const store_button::ItemFields& at, engine::Image* iconImage,
                                                      engine::Text* nameText, engine::Text* priceText) {
    const auto item = store_button::ShowItem(listName, line, at, {iconImage, nameText, lvlText.TryGet(), priceText});
    // A missing line leaves icon, lvl and price as they were, so the three fields always belong to
    // the same item.
    if (!item) return std::nullopt;
    icon = item->icon;
    lvl = item->lvl;
    price = item->price;
    return item->name;
}

void ArenaStoreButton::OnEnable() {
    // Initialize may not have set butt yet. Until an item is shown, the gates run with level 0 and
    // price 0.
    if (!butt) butt = GetComponent<engine::Button>();
    Refresh();
}

}  // namespace korvane
