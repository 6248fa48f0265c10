/*
 * Finds an objective entry's text and icon among its children.
 */
#include "interface/objective_item.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace korvane {

KV_REGISTER(ObjectiveItem) {}

void ObjectiveItem::FindComponents() {
    objectiveText = GetComponentInChildren<engine::Text>(true);
    // The picture is sought only below the child named "icon"; without that child the reference is
    // cleared.
    engine::Transform* icon = transform()->Find("icon");
    objectiveIcon = icon ? icon->GetComponentInChildren<engine::Image>(true) : nullptr;
}

}  // namespace korvane
