#pragma once
// A support bot of the store's support panel: icon, name, level and price,
// greyed out while the arena level or the cash is too low.
#include "arena/arena_store_button.h"

namespace korvane {

class ArenaSupportButton : public ArenaStoreButton {
    KV_COMPONENT(ArenaSupportButton, ArenaStoreButton)
public:
    engine::Ref<engine::Image> supportIcon;
    engine::Ref<engine::Text> supportPriceText;
    engine::Ref<engine::Text> supportNameText;
    int id = 0;

    void Initialize() override;
    void BuyThis() override;
};

}  // namespace korvane
