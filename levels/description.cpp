/*
 * Renames the object at start when a name is set; an empty realName leaves the object's own name.
 */
#include "levels/description.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

KV_REGISTER(Description) {
    t.Field("realName", &Description::realName).Field("descriptionCode", &Description::descriptionCode);
}

void Description::Start() {
    if (!realName.empty()) gameObject()->SetName(realName);
}

}  // namespace korvane
