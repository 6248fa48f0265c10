/*
 * Ties a slot button to the store's shared slot state. Initialize enters the button in
 * ArenaStore::SlotButton, and SelectSlot then uses that table to recolour both buttons, so each
 * slot can update the other without a direct reference.
 */
#include "arena/arena_weapon_slot.h"

#include "arena/arena_store.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/sprite.h"

namespace korvane {

KV_REGISTER(ArenaWeaponSlot) {
    t.Field("slotId", &ArenaWeaponSlot::slotId)
        .Field("weaponIcon", &ArenaWeaponSlot::weaponIcon)
        .Method(arena_messages::kInitialize, &ArenaWeaponSlot::Initialize)
        .Method(arena_messages::kUpdateSlot, &ArenaWeaponSlot::UpdateSlot);
}

void ArenaWeaponSlot::Tint(engine::Button* button, bool selected) {
    if (!button) return;
    engine::ColorBlock colors = button->colors();
    colors.normalColor = selected ? kSelectedColor : kOtherColor;
    button->SetColors(colors);
}

void ArenaWeaponSlot::Initialize() {
    slotButton = GetComponent<engine::Button>();
    engine::Button* button = slotButton.TryGet();
    KV_FAIL_IF(!button, , "weapon slot {} has no button", slotId);
    // slotId indexes SlotButton below, so any other value must stop here.
    KV_FAIL_IF(slotId < 0 || slotId > 1, , "weapon slot {} is neither slot 0 nor 1", slotId);
    button->onClick.AddListener(this, [this] { SelectSlot(); });
    ArenaStore::SlotButton[slotId] = button;
    Tint(button, slotId == ArenaStore::selectedSlot - 1);
}

void ArenaWeaponSlot::SelectSlot() {
    // The store counts slots from 1 and the buttons from 0: slotId 1 is stored as selectedSlot 2,
    // and Initialize subtracts 1 again to find the highlighted button.
    ArenaStore::selectedSlot = slotId + 1;
    for (int i = 0; i < 2; ++i) Tint(ArenaStore::SlotButton[i].TryGet(), i == slotId);
}

// If the weapon has no line in the list, the old icon stays, but currentWeaponId still takes the
// new id.
void ArenaWeaponSlot::UpdateSlot(int weaponId) {
    auto f = ArenaStore::ItemLine(ArenaStore::setList, weaponId, ArenaStore::kWeaponList, ArenaStore::kItemFields);
    if (engine::Image* icon = weaponIcon.TryGet(); icon && f)
        icon->SetSprite(engine::Resources::Load<engine::Sprite>((*f)[ArenaStore::kIconPath]));
    currentWeaponId = weaponId;
}

}  // namespace korvane
