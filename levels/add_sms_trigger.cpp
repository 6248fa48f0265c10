/*
 * Sends one message when a collider on the player layer enters: an MMS if a picture is set, an SMS
 * otherwise.
 */
#include "levels/add_sms_trigger.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/note_helper.h"
#include "levels/level_object_use.h"

namespace korvane {

KV_REGISTER(AddSmsTrigger) { t.Field("pic", &AddSmsTrigger::pic).Field("smsCode", &AddSmsTrigger::smsCode); }

void AddSmsTrigger::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || other->gameObject()->layer() != level_use::kPlayerLayer || objectiveAdded) return;
    // Set before sending, so an entry that arrives before the collider is switched off below is
    // already turned away.
    objectiveAdded = true;
    if (pic != nullptr) SendMMS();
    else SendSMS();
    level_use::SetColliderEnabled(GetComponent<engine::Collider>(), false);
}

void AddSmsTrigger::SendSMS() { NoteHelper::AddSMS(smsCode); }

void AddSmsTrigger::SendMMS() { NoteHelper::AddMMS(smsCode, pic); }

}  // namespace korvane
