#pragma once
// What the store's purchase buttons share: reading their item line, the
// level gate (a red level picture while the arena level is too low) and the
// cash gate (not interactable while the price is above the cash).
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace korvane::store_button {

inline constexpr engine::Color kLevelTooLow{1, 0, 0, 1};
inline constexpr engine::Color kLevelReached{1, 1, 1, 1};

// Line `id` of the item list `listName` with at least `fields` fields; none, logged, otherwise.
std::optional<std::vector<std::string>> ListLine(const char* listName, int id, std::size_t fields);
// Field `index` as a whole number; 0, logged, when it is none.
int WholeField(const std::vector<std::string>& f, std::size_t index, const char* listName, int id);

// Where an item list keeps what a button shows, and the widgets that show it.
struct ItemFields {
    std::size_t name, level, price, icon;
};
// The weapon and support lists: name 0, level 1, price 2, icon 4.
inline constexpr ItemFields kStoreItem{0, 1, 2, 4};
struct ItemWidgets {
    engine::Image* icon;
    engine::Text* name;
    engine::Text* level;
    engine::Text* price;
};
struct ShownItem {
    engine::Sprite* icon;
    int lvl;
    int price;
    std::string name;  // translated
};
// Shows line `id` of `listName`: its icon, translated name, "LVL" and the
// level, "$" and the price, both as written; none, logged, without the line.
std::optional<ShownItem> ShowItem(const char* listName, int id, const ItemFields& at, const ItemWidgets& w);

void ReportNoButton(const engine::Component* owner);
// The button's own button, and a click on it that calls `onClick` of `owner`.
template <class B>
engine::Button* Listen(B* owner, void (B::*onClick)()) {
    auto* butt = owner->template GetComponent<engine::Button>();
    if (!butt) {
        ReportNoButton(owner);
        return nullptr;
    }
    butt->onClick.AddListener(owner, [owner, onClick] { (owner->*onClick)(); });
    return butt;
}

void LevelGate(engine::Button* butt, engine::Image* lvlPic, int lvl);
void CashGate(engine::Button* butt, float price);

// An item's picture from its icon field; a missing picture leaves the image empty.
engine::Sprite* ShowIcon(engine::Image* image, const std::string& path);
void SetText(engine::Text* text, std::string value);

}  // namespace korvane::store_button
