/*
 * Supplies the steps a store button goes through: ShowItem reads the item's line and fills the
 * widgets, then LevelGate and CashGate decide whether it can be clicked. The gates read the arena
 * level and cash from Exp at the moment of the call, so they must be called again when either
 * changes. Widgets may be null and are then skipped.
 */
#include "arena/store_button_parts.h"

#include <algorithm>

#include <fmt/format.h>

#include "arena/arena_store.h"
#include "arena/exp.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_resources.h"
#include "interface/get_translate.h"

namespace korvane::store_button {

std::optional<std::vector<std::string>> ListLine(const char* listName, int id, std::size_t fields) {
    const std::optional<std::string> file = engine::LoadText(listName);
    KV_FAIL_IF(!file, std::nullopt, "no store list {}: its button stays empty", listName);
    return ArenaStore::ItemLine(engine::SplitLines(*file), id, listName, fields);
}

// The index must lie within the line, as it is not checked here; ShowItem makes sure by asking
// ListLine for enough fields.
int WholeField(const std::vector<std::string>& f, std::size_t index, const char* listName, int id) {
    const std::optional<int> value = engine::ParseInt(f[index]);
    KV_FAIL_IF(!value, 0, "{} item {}: field {} is no whole number: \"{}\"", listName, id, index, f[index]);
    return *value;
}

std::optional<ShownItem> ShowItem(const char* listName, int id, const ItemFields& at, const ItemWidgets& w) {
    // The highest index plus one is the number of fields needed: for kStoreItem that is max(0, 1,
    // 2, 4) + 1 = 5.
    const auto f = ListLine(listName, id, std::max({at.name, at.level, at.price, at.icon}) + 1);
    if (!f) return std::nullopt;
    ShownItem item{ShowIcon(w.icon, (*f)[at.icon]), WholeField(*f, at.level, listName, id),
                   WholeField(*f, at.price, listName, id), GetTranslate::ByCode((*f)[at.name])};
    SetText(w.name, item.name);
    SetText(w.level, "LVL" + (*f)[at.level]);
    SetText(w.price, "$" + (*f)[at.price]);
    return item;
}

void ReportNoButton(const engine::Component* owner) {
    engine::Log::Error(fmt::format("the store button '{}' has no button", owner->gameObject()->name()));
}

// Sets the button both ways, so it has to run before CashGate; run afterwards, it would undo that
// refusal.
void LevelGate(engine::Button* butt, engine::Image* lvlPic, int lvl) {
    const bool reached = Exp::currentLvl >= lvl;
    if (butt) butt->SetInteractable(reached);
    if (lvlPic) lvlPic->SetColor(reached ? kLevelReached : kLevelTooLow);
}

void CashGate(engine::Button* butt, float price) {
    // Only ever switches off, leaving the level's verdict in place. Cash equal to the price is
    // enough: 500 buys an item for 500.
    if (butt && Exp::cache < price) butt->SetInteractable(false);
}

engine::Sprite* ShowIcon(engine::Image* image, const std::string& path) {
    engine::Sprite* icon = engine::Resources::Load<engine::Sprite>(path);
    if (image) image->SetSprite(icon);
    return icon;
}

void SetText(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace korvane::store_button
