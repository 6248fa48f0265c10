#pragma once
// The base of the store's item buttons (weapons, support bots, sector
// passes): they read one line of an item list, show the item's level and
// price, grey themselves out while the level or the cash is too low, and call
// the store when clicked. Refreshed by the store's "Refresh" and each time
// their object becomes active, which may come before "Initialize".
#include <optional>
#include <string>

#include "arena/arena_messages.h"
#include "arena/store_button_parts.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace korvane {

class ArenaStoreButton : public engine::Component {
    KV_COMPONENT(ArenaStoreButton, engine::Component)
public:
    engine::Ref<engine::Text> lvlText;
    engine::Ref<engine::Image> lvlPic;
    int lvl = 0;
    int price = 0;
    engine::Ref<engine::Button> butt;
    engine::Sprite* icon = nullptr;

    void Start() override {}
    virtual void Initialize() {}
    virtual void Refresh();
    void OnEnable() override;
    virtual void BuyThis() {}

protected:
    // Shows line `line` of `listName` and takes its icon, level and price;
    // the translated name, or none when the list lacks the line.
    std::optional<std::string> ShowItem(const char* listName, int line, const store_button::ItemFields& at,
                                        engine::Image* iconImage, engine::Text* nameText, engine::Text* priceText);
};

}  // namespace korvane
