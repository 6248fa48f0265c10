// The store's purchases and the placing of support bots.
#include <fmt/format.h>

#include "arena/arena_store.h"
#include "arena/arena_weapon_slot.h"
#include "arena/exp.h"
#include "arena/support_messages.h"
#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "player/weapon_controller.h"

namespace korvane {

using engine::GameObject;
using engine::Transform;

namespace {

// What an item of a list costs and what it is made from; none, logged, when
// the line cannot say, so nothing is paid for an item that cannot be given.
struct Item {
    float price;
    const engine::Template* tpl;
};

// Price and template are both checked before the item is returned, so a caller that pays only
// after a successful read has something to instantiate.
std::optional<Item> ReadItem(const std::vector<std::string>& list, int id, const char* listName) {
    auto f = ArenaStore::ItemLine(list, id, listName, ArenaStore::kItemFields);
    if (!f) return std::nullopt;
    const std::optional<float> price = engine::ParseFloat((*f)[ArenaStore::kPrice]);
    KV_FAIL_IF(!price, std::nullopt, "{} item {} has no price: \"{}\"", listName, id, (*f)[ArenaStore::kPrice]);
    const std::string& path = (*f)[ArenaStore::kTemplatePath];
    const auto* tpl = engine::Resources::Load<engine::Template>(path);
    KV_FAIL_IF(!tpl, std::nullopt, "{} item {}: no template {}; nothing is bought", listName, id, path);
    return Item{*price, tpl};
}

// The cash is lowered first, so the stats update runs with the new balance already in place.
void Pay(float cost) {
    Exp::cache -= cost;
    ArenaStore::UpdateStats();
}

// Gives -1 when the slot has no button or the button has no weapon slot component.
int SlotWeapon(const engine::Ref<engine::Button>& slot) {
    const engine::Button* button = slot.TryGet();
    const ArenaWeaponSlot* s = button ? button->GetComponent<ArenaWeaponSlot>() : nullptr;
    return s ? s->currentWeaponId : -1;
}

}  // namespace

// Works in two passes: the first switch decides whether the purchase is allowed, the second hands
// out the goods. A refused purchase costs nothing, but the ammunition display and the terminal are
// refreshed either way. The limit is tested on the current stock, not on stock plus count: with 99
// bullets and a maximum of 100, a pack of 30 is still sold at full cost.
void ArenaStore::BuyAmmo(int type, float cost, int count) {
    WeaponController* w = LevelControl::playerWeapon.TryGet();
    KV_FAIL_IF(!w, , "the store has no player weapon controller: no ammunition is sold");
    bool bought = true;
    switch (type) {
        case 0: bought = w->mm42 < Exp::maxPR; break;
        case 1: bought = w->bullets < Exp::maxBL; break;
        case 2: bought = w->shells < Exp::maxSS; break;
        case 3: bought = w->grenades < Exp::maxGN; break;
        case 4: bought = w->gotHealthPack == 0; break;
        // Arrows and sub grenades have no upper limit here, so types 5 and 6 are sold whatever the
        // player carries.
        case 5:
        case 6: break;
        default: bought = false;
    }
    if (bought) {
        Exp::cache -= cost;
        switch (type) {
            case 0: w->AddMm42(count); break;
            case 1: w->AddBullets(count); break;
            case 2: w->AddShells(count); break;
            case 3: w->AddGrenade(); break;  // one a purchase, whatever the pack says
            case 4: w->AddHealthPack(); break;
            case 5: w->AddArrows(count); break;
            // Only type 6 gets this far, because the first switch refuses every type outside 0 to
            // 6.
            default: w->AddSubGrenades(count); break;
        }
        UpdateStats();
    }
    UpdateAmmo();
    RefreshTerminal();
}

void ArenaStore::BuyWeapon(int id) {
    // Refusing negative ids first also keeps the slot comparison below honest: an unreadable slot
    // reports -1, which can then match no requested id.
    KV_FAIL_IF(id < 0 || id >= kWeaponCount, , "no store weapon {}: weapon ids run from 0 to {}", id, kWeaponCount - 1);
    // Item 0 doubles as "empty", so it is refused while a slot has received nothing.
    if (id == SlotWeapon(SlotButton[0]) || id == SlotWeapon(SlotButton[1])) {
        engine::Log::Message("already have this weapon");
        return;
    }
    const std::optional<Item> item = ReadItem(setList, id, kWeaponList);
    if (!item) return;
    WeaponController* w = LevelControl::playerWeapon.TryGet();
    KV_FAIL_IF(!w, , "the store has no player weapon controller: weapon {} is not bought", id);
    // Any selection other than 2 falls back to slot 1. Three numberings meet here: slot 2 is
    // SlotButton[1] in the array and 3 in the call to SetBoughtWeapon.
    const int slot = selectedSlot == 2 ? 2 : 1;
    engine::Button* slotButton = SlotButton[slot - 1].TryGet();
    KV_FAIL_IF(!slotButton, , "the store has no weapon slot button {}: weapon {} is not bought", slot, id);

    // Status 1 marks a weapon as paid for, so choosing it again for a slot is free. The item, the
    // controller and the slot button have all been found by now; moving the payment above those
    // checks could charge for a weapon that is then not given.
    if (weaponStatus[id] != 1) {
        Pay(item->price);
        weaponStatus[id] = 1;
    }
    slotButton->gameObject()->SendMessage(arena_messages::kUpdateSlot, id);
    RefreshTerminal();
    GameObject* weapon = engine::Instantiate(item->tpl);
    if (weapon) w->SetBoughtWeapon(weapon->transform(), slot + 1);
}

void ArenaStore::BuySupport(int id) {
    const std::optional<Item> item = ReadItem(supportList, id, kSupportList);
    if (!item) return;
    // Opened without the terminal (or the opener is gone): beside the player.
    Transform* opener = terminalTransform.TryGet();
    // The position has to be settled before Pay, so that a purchase with nowhere to put the bot
    // ends without a charge.
    if (!opener) {
        GameObject* player = LevelControl::player.TryGet();
        opener = player ? player->transform() : nullptr;
    }
    KV_FAIL_IF(!opener, , "no player to place support bot {} by: it is not bought", id);
    Pay(item->price);
    // Subtracting the right vector puts the bot one unit to the opener's left: an opener at (4, 0,
    // 2) whose right is (1, 0, 0) gets it at (3, 0, 2), turned the same way.
    engine::Instantiate(item->tpl, opener->position() - opener->right(), opener->rotation());
    RefreshTerminal();
}

// Places a bot without payment, at the position of the player's weapon controller. Unlike
// BuySupport it records the bot in supportGO, and it then sends the bot the arena mode message.
void ArenaStore::GetSupport(int id) {
    const std::optional<Item> item = ReadItem(supportList, id, kSupportList);
    if (!item) return;
    const WeaponController* w = LevelControl::playerWeapon.TryGet();
    KV_FAIL_IF(!w, , "no player to place the chosen support bot by");
    GameObject* bot = engine::Instantiate(item->tpl, w->transform()->position(), engine::kIdentity);
    supportGO = bot;
    if (bot) bot->SendMessage(kTurnArenaMode);
}

void ArenaStore::BuySectorPass(int id, float cost, const std::string& saveKey) {
    Pay(cost);
    engine::Prefs::SetInt(SectorPassKey(saveKey, id), 1);
    // A paid pass must survive a crash before the next wave's save.
    engine::Prefs::Save();
    RefreshTerminal();
}

}  // namespace korvane
