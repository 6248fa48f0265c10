/*
 * Passes a call one link along a designer-made chain: each forwarder calls one virtual method of
 * the next step, and does nothing where no next step is set.
 */
#include "levels/mission_trigger.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(MissionTrigger) { t.Field("nextMissionTrigger", &MissionTrigger::nextMissionTrigger); }

void MissionTrigger::RunNextMissionTrigger() {
    if (MissionTrigger* next = nextMissionTrigger.TryGet()) next->MakeAction();
}

void MissionTrigger::CancelMissionTrigger() {
    if (MissionTrigger* next = nextMissionTrigger.TryGet()) next->CancelAction();
}

void MissionTrigger::RunPreAction() {
    if (MissionTrigger* next = nextMissionTrigger.TryGet()) next->PreAction();
}

}  // namespace korvane
