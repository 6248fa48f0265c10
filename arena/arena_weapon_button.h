#pragma once
// A weapon of the store's weapon panel: its icon, name, level and price;
// greyed out while the arena level or the cash is too low; a weapon bought in
// this match can always be equipped again, free.
#include "arena/arena_store_button.h"

namespace korvane {

class ArenaWeaponButton : public ArenaStoreButton {
    KV_COMPONENT(ArenaWeaponButton, ArenaStoreButton)
public:
    static constexpr const char* kBoughtCode = "WEAPONOPENED";

    engine::Ref<engine::Image> weaponIcon;
    engine::Ref<engine::Text> weaponPriceText;
    engine::Ref<engine::Text> weaponNameText;
    int id = 0;

    void Initialize() override;
    void Refresh() override;
    void BuyThis() override;
};

}  // namespace korvane
