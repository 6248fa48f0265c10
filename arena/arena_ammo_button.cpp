/*
 * Puts an ammunition pack on its button and passes a click to the store. Initialize hooks the
 * click, writes the price and count, and ends in Refresh, which compares the price with
 * Exp::cache; OnEnable runs the same check.
 */
#include "arena/arena_ammo_button.h"

#include <string>

#include "arena/arena_store.h"
#include "arena/exp.h"
#include "arena/store_button_parts.h"
#include "engine/base/strings.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace sb = store_button;

KV_REGISTER(ArenaAmmoButton) {
    t.Field("price", &ArenaAmmoButton::price)
        .Field("addCount", &ArenaAmmoButton::addCount)
        .Field("type", &ArenaAmmoButton::type)
        .Field("priceText", &ArenaAmmoButton::priceText)
        .Field("countText", &ArenaAmmoButton::countText)
        .Method(arena_messages::kInitialize, &ArenaAmmoButton::Initialize)
        .Method(arena_messages::kRefresh, &ArenaAmmoButton::Refresh);
}

void ArenaAmmoButton::Initialize() {
    butt = sb::Listen(this, &ArenaAmmoButton::BuyAmmo);
    sb::SetText(priceText.TryGet(), "$" + engine::FormatShortFloat(price));
    sb::SetText(countText.TryGet(), std::to_string(addCount));
    Refresh();
}

void ArenaAmmoButton::BuyAmmo() { ArenaStore::BuyAmmo(type, price, addCount); }

void ArenaAmmoButton::Refresh() {
    // The test includes equality: a price of 50 with exactly 50 in cash stays clickable.
    if (engine::Button* b = butt.TryGet()) b->SetInteractable(price <= Exp::cache);
}

void ArenaAmmoButton::OnEnable() {
    // Initialize may not have filled butt yet, and Refresh skips an empty one.
    if (!butt) butt = GetComponent<engine::Button>();
    Refresh();
}

}  // namespace korvane
