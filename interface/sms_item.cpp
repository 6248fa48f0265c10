/*
 * Gives a list entry its parts: the text is looked up among the children, and the icon is set only
 * if an image is assigned.
 */
#include "interface/sms_item.h"

#include "engine/scene/field_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace korvane {

KV_REGISTER(SmsItem) { t.Field("noteIcon", &SmsItem::noteIcon).Field("pic", &SmsItem::pic); }

void SmsItem::FindComponents() { objectiveText = GetComponentInChildren<engine::Text>(true); }

void SmsItem::SetNoteIcon() {
    if (engine::Image* icon = pic.TryGet()) icon->SetSprite(noteIcon);
}

}  // namespace korvane
