/*
 * Answers three messages by changing the linked objects: one activates the pistol, the other two
 * crossfade the gates' animation. No state is kept between them, and a missing link is logged and
 * leaves the scene as it was.
 */
#include "levels/hosp_03_cutscene_addon.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
const engine::Name kGateOpen{"BigDoorOpen"};
const engine::Name kGateSlowClose{"BigDoorSlowClose"};
}  // namespace

KV_REGISTER(Hosp_03CutsceneAddon) {
    t.Field("pistol", &Hosp_03CutsceneAddon::pistol)
        .Field("gatesAnimation", &Hosp_03CutsceneAddon::gatesAnimation)
        .Method(cutscene_messages::kShowPistol, &Hosp_03CutsceneAddon::ShowPistol)
        .Method(kOpenDoors, &Hosp_03CutsceneAddon::OpenDoors)
        .Method(cutscene_messages::kCloseDoors, &Hosp_03CutsceneAddon::CloseDoors);
}

void Hosp_03CutsceneAddon::ShowPistol() {
    KV_FAIL_IF(!pistol, , "the hospital cutscene has no pistol to show");
    pistol->SetActive(true);
}

void Hosp_03CutsceneAddon::OpenDoors() {
    KV_FAIL_IF(!gatesAnimation, , "the hospital cutscene has no gates to open");
    gatesAnimation->CrossFade(kGateOpen, kGateFade);
}

void Hosp_03CutsceneAddon::CloseDoors() {
    KV_FAIL_IF(!gatesAnimation, , "the hospital cutscene has no gates to close");
    // The opening clip is added again under a second name to get a state of its own. The reversed
    // speed then applies to the closing only, and the crossfade has two separate states to blend
    // between.
    gatesAnimation->AddClip(gatesAnimation->State(kGateOpen).clip(), kGateSlowClose);
    gatesAnimation->State(kGateSlowClose).SetSpeed(-1);
    gatesAnimation->CrossFade(kGateSlowClose, kGateFade);
}

}  // namespace korvane
