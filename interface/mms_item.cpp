/*
 * Registers the message's picture as a scene field and looks up its text among the children on
 * request.
 */
#include "interface/mms_item.h"

#include "engine/scene/field_codec.h"
#include "engine/ui/graphic.h"

namespace korvane {

KV_REGISTER(MmsItem) { t.Field("mmsPic", &MmsItem::mmsPic); }

void MmsItem::FindComponents() { objectiveText = GetComponentInChildren<engine::Text>(true); }

}  // namespace korvane
