/*
 * Switches two lists of objects on entry, then deactivates its own object so that it does not fire
 * again. An object in both lists ends inactive, because the second loop runs later.
 */
#include "levels/activator.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(Activator) {
    t.Field("toActivate", &Activator::toActivate).Field("toDeactivate", &Activator::toDeactivate);
}

void Activator::OnTriggerEnter(engine::Collider* /*other*/) {
    for (auto& go : toActivate)
        if (auto* target = go.TryGet()) target->SetActive(true);
    for (auto& go : toDeactivate)
        if (auto* target = go.TryGet()) target->SetActive(false);
    gameObject()->SetActive(false);
}

}  // namespace korvane
