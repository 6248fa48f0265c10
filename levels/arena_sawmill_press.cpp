/*
 * StartPress turns the triggers off, plays the clip and restarts the timer; Update then polls that
 * timer and turns the triggers on again. While pressIsActive is true, Update leaves them alone.
 */
#include "levels/arena_sawmill_press.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

KV_REGISTER(ARENAsawmillPress) {
    t.Field("qi", &ARENAsawmillPress::qi)
        .Field("trigger01", &ARENAsawmillPress::trigger01)
        .Field("trigger02", &ARENAsawmillPress::trigger02)
        .Field("pressAni", &ARENAsawmillPress::pressAni)
        .Field("pressIsActive", &ARENAsawmillPress::pressIsActive);
}

void ARENAsawmillPress::Awake() { pressTimer = Timer(); }

void ARENAsawmillPress::StartPress() {
    SetTriggers(false);
    pressIsActive = false;
    ActivatePress();
    // The wait counts from the latest start: a second StartPress after 30 s keeps the triggers off
    // for another 40 s.
    pressTimer.Reset();
}

void ARENAsawmillPress::ActivatePress() {
    if (auto* ani = pressAni.TryGet()) ani->Play();
}

void ARENAsawmillPress::SetTriggers(bool val) {
    if (auto* object = qi.TryGet()) object->SetActive(val);
    if (auto* trigger = trigger01.TryGet()) trigger->SetEnabled(val);
    if (auto* trigger = trigger02.TryGet()) trigger->SetEnabled(val);
}

void ARENAsawmillPress::Update() {
    if (pressTimer.Seconds() > kRearmTime && !pressIsActive) SetTriggers(true);
}

}  // namespace korvane
