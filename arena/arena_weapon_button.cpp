/*
 * Fills a weapon entry from the store's weapon list and passes a click on to
 * ArenaStore::BuyWeapon. Initialize runs first, as it sets the button that Refresh later switches,
 * and Refresh chooses between the base class's look and that of a weapon already bought.
 */
#include "arena/arena_weapon_button.h"

#include "arena/arena_store.h"
#include "arena/store_button_parts.h"
#include "engine/scene/field_codec.h"
#include "interface/get_translate.h"

namespace korvane {

namespace sb = store_button;

KV_REGISTER(ArenaWeaponButton) {
    t.Field("weaponIcon", &ArenaWeaponButton::weaponIcon)
        .Field("weaponPriceText", &ArenaWeaponButton::weaponPriceText)
        .Field("weaponNameText", &ArenaWeaponButton::weaponNameText)
        .Field("id", &ArenaWeaponButton::id);
}

void ArenaWeaponButton::Initialize() {
    butt = sb::Listen(this, &ArenaWeaponButton::BuyThis);
    const auto shownName = ShowItem(ArenaStore::kWeaponList, id, sb::kStoreItem, weaponIcon.TryGet(),
                                    weaponNameText.TryGet(), weaponPriceText.TryGet());
    // Without a name from ShowItem there is no item to price, so the state is left alone.
    if (shownName) Refresh();
}

void ArenaWeaponButton::Refresh() {
    if (!ArenaStore::IsWeaponBought(id)) {
        ArenaStoreButton::Refresh();
        return;
    }
    // A weapon bought in this match can always be equipped again, free.
    sb::LevelGate(butt.TryGet(), lvlPic.TryGet(), lvl);
    sb::SetText(weaponPriceText.TryGet(), GetTranslate::ByCode(kBoughtCode));
    // Has to follow LevelGate: whatever the gate did to the button, a bought weapon ends up
    // clickable.
    if (engine::Button* b = butt.TryGet()) b->SetInteractable(true);
}

void ArenaWeaponButton::BuyThis() { ArenaStore::BuyWeapon(id); }

}  // namespace korvane
