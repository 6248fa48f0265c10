/*
 * When the player enters, sends the message for smsCode, with the photo if one is set and as plain
 * text otherwise, then disables the collider so that it is not sent twice.
 */
#include "levels/sms_trigger.h"

#include "engine/scene/field_codec.h"
#include "engine/ui/sprite.h"
#include "interface/note_helper.h"
#include "levels/trigger_volume.h"

namespace korvane {

KV_REGISTER(SMSTrigger) { t.Field("smsCode", &SMSTrigger::smsCode).Field("photo", &SMSTrigger::photo); }

void SMSTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!trigger_volume::IsPlayer(other)) return;
    if (photo) NoteHelper::AddMMS(smsCode, photo);
    else NoteHelper::AddSMS(smsCode);
    trigger_volume::DisableCollider(*this);
}

}  // namespace korvane
