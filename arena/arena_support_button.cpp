/*
 * Ties a store button to one support bot. Initialize hooks up the click, shows line id of the
 * support list and gates the button; a click passes the same id to the store, which reads the line
 * again for itself.
 */
#include "arena/arena_support_button.h"

#include "arena/arena_store.h"
#include "arena/store_button_parts.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace sb = store_button;

KV_REGISTER(ArenaSupportButton) {
    t.Field("supportIcon", &ArenaSupportButton::supportIcon)
        .Field("supportPriceText", &ArenaSupportButton::supportPriceText)
        .Field("supportNameText", &ArenaSupportButton::supportNameText)
        .Field("id", &ArenaSupportButton::id);
}

void ArenaSupportButton::Initialize() {
    butt = sb::Listen(this, &ArenaSupportButton::BuyThis);
    const auto shownName = ShowItem(ArenaStore::kSupportList, id, sb::kStoreItem, supportIcon.TryGet(),
                                    supportNameText.TryGet(), supportPriceText.TryGet());
    // Without a line there is no new level or price to gate on.
    if (!shownName) return;
    Refresh();
}

void ArenaSupportButton::BuyThis() { ArenaStore::BuySupport(id); }

}  // namespace korvane
