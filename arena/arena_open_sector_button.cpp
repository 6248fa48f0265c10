/*
 * Offers one sector's pass in the store. Initialize decides whether the button appears at all,
 * fills it from the sector list and calls Refresh, which lays the owned look over the base class's
 * state. A click goes to ArenaStore with the sector, the price and the arena's name, the same name
 * that Refresh uses to ask for the pass.
 */
#include "arena/arena_open_sector_button.h"

#include <algorithm>

#include <fmt/format.h>

#include "arena/arena_store.h"
#include "arena/store_button_parts.h"
#include "core/level_control.h"
#include "core/scene_params.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "interface/get_translate.h"

namespace korvane {

namespace sb = store_button;

namespace {
// The sector list: name 1, level 2, price 3, icon 4.
constexpr sb::ItemFields kSectorItem{1, 2, 3, 4};

const SceneParams* Params() {
    const SceneParams* params = LevelControl::staticParams.TryGet();
    KV_WARN_IF(!params, "no scene parameters: the arena offers no sector pass");
    return params;
}
}  // namespace

KV_REGISTER(ArenaOpenSectorButton) {
    t.Field("supportIcon", &ArenaOpenSectorButton::supportIcon)
        .Field("supportPriceText", &ArenaOpenSectorButton::supportPriceText)
        .Field("supportNameText", &ArenaOpenSectorButton::supportNameText)
        .Field("sectorId", &ArenaOpenSectorButton::sectorId);
}

void ArenaOpenSectorButton::Initialize() {
    // Hidden first, so that both early returns below leave a sector that is not offered out of
    // sight.
    gameObject()->SetActive(false);
    const SceneParams* params = Params();
    if (!params) return;
    const std::vector<int>& offered = params->arenaOpenableSectors;
    if (std::find(offered.begin(), offered.end(), sectorId) == offered.end()) return;
    gameObject()->SetActive(true);
    butt = sb::Listen(this, &ArenaOpenSectorButton::BuyThis);
    const auto shownName = ShowItem(kSectorList, sectorId, kSectorItem, supportIcon.TryGet(), supportNameText.TryGet(),
                                    supportPriceText.TryGet());
    if (!shownName) return;
    // Adds the sector number to the name: "Pass" and 3 give "Pass 3". It has to come before
    // Refresh, which replaces the caption for an owned pass.
    sb::SetText(supportNameText.TryGet(), fmt::format("{} {}", *shownName, sectorId));
    Refresh();
}

void ArenaOpenSectorButton::Refresh() {
    // The base class goes first so that the owned state below has the last word on the button.
    ArenaStoreButton::Refresh();
    // Read without Params(), whose warning would otherwise come again at every refresh.
    const SceneParams* params = LevelControl::staticParams.TryGet();
    if (!params || !ArenaStore::HasSectorPass(params->arenaName, sectorId)) return;
    if (engine::Image* pic = supportIcon.TryGet()) pic->SetColor(kOwnedTint);
    if (engine::Button* b = butt.TryGet()) b->SetInteractable(false);
    sb::SetText(supportNameText.TryGet(), fmt::format("{} {} {}", GetTranslate::ByCode("SECTORPASSPLUS"), sectorId,
                                                      GetTranslate::ByCode("ISOPENEDARENA")));
}

void ArenaOpenSectorButton::BuyThis() {
    if (const SceneParams* params = Params())
        ArenaStore::BuySectorPass(sectorId, static_cast<float>(price), params->arenaName);
}

}  // namespace korvane
