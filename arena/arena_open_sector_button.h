#pragma once
// A sector pass of the store: shown only for the sectors the arena offers,
// gated by level and cash, green and spent once the pass is owned.
#include "arena/arena_store_button.h"

namespace korvane {

class ArenaOpenSectorButton : public ArenaStoreButton {
    KV_COMPONENT(ArenaOpenSectorButton, ArenaStoreButton)
public:
    static constexpr const char* kSectorList = "Settings/ArenaOpenSector";
    static constexpr engine::Color kOwnedTint{0, 1, 0, 1};

    engine::Ref<engine::Image> supportIcon;
    engine::Ref<engine::Text> supportPriceText;
    engine::Ref<engine::Text> supportNameText;
    int sectorId = 0;

    void Initialize() override;
    void Refresh() override;
    void BuyThis() override;
};

}  // namespace korvane
