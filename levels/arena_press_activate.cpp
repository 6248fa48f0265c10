/*
 * One use of the switch has two halves: StartAction puts the player into the action clip, and
 * EndAction, received as a message of its own, releases the player and sets the press going.
 */
#include "levels/arena_press_activate.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/level_object_use.h"
#include "levels/use_protocol.h"

namespace korvane {

KV_REGISTER(ARENAPressActivate) {
    t.Field("actionAnimation", &ARENAPressActivate::actionAnimation)
        .Field("press", &ARENAPressActivate::press)
        .Method(kStartAction, &ARENAPressActivate::StartAction)
        .Method(kEndAction, &ARENAPressActivate::EndAction);
}

void ARENAPressActivate::StartAction(engine::Transform* owner) {
    use_protocol::StartUse(level_use::RegistryStateMachine(), actionAnimation, gameObject(), owner, true);
}

void ARENAPressActivate::EndAction() {
    // The player is released before the press is looked up, so a switch with no press assigned
    // still gives control back.
    use_protocol::EndUse(level_use::RegistryStateMachine());
    ARENAsawmillPress* machine = press.TryGet();
    KV_FAIL_IF(machine == nullptr, , "the press switch '{}' has no press", gameObject()->name());
    machine->StartPress();
}

}  // namespace korvane
