/*
 * Loads the arena experience at start and shows it as a bar fill and a level label, skipping
 * either one whose reference is empty.
 */
#include "interface/exp_loader.h"

#include <fmt/format.h>

#include "arena/exp.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ExpLoader) { t.Field("lvlText", &ExpLoader::lvlText).Field("expBar", &ExpLoader::expBar); }

void ExpLoader::Start() {
    // Has to run first, since the bar and the label read the Exp statics.
    Exp::LoadExpData();
    if (auto* bar = expBar.TryGet()) {
        // Without a level table there is no threshold to divide by.
        KV_WARN_IF(!(Exp::expToUpgrade > 0), "ExpLoader: the arena level has no experience threshold");
        bar->SetFillAmount(Exp::expToUpgrade > 0 ? Exp::currentExp / Exp::expToUpgrade : 0.0f);
    }
    if (auto* text = lvlText.TryGet()) text->SetText(fmt::format("LVL:{}", Exp::currentLvl));
}

}  // namespace korvane
