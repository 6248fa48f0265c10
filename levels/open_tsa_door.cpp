/*
 * StartAction begins the use and sends the camera towards destinationObj in the same call.
 * EndAction ends the use, switches this object off and only then plays the door's animation.
 */
#include "levels/open_tsa_door.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/level_object_use.h"
#include "levels/use_protocol.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(OpenTsaDoor) {
    t.Field("actionAnimation", &OpenTsaDoor::actionAnimation)
        .Field("doorAni", &OpenTsaDoor::doorAni)
        .Field("destinationObj", &OpenTsaDoor::destinationObj)
        .Field("moveTime", &OpenTsaDoor::moveTime)
        .Field("holdTime", &OpenTsaDoor::holdTime)
        .Method(kStartAction, &OpenTsaDoor::StartAction)
        .Method(kEndAction, &OpenTsaDoor::EndAction);
}

void OpenTsaDoor::StartAction(engine::Transform* owner) {
    use_protocol::StartUse(level_use::RegistryStateMachine(), actionAnimation, gameObject(), owner, true);
    // A static call, so it does not depend on the state machine looked up for the line above.
    PlayerStateMachine::MoveCameraTo(destinationObj.TryGet(), moveTime, holdTime);
}

void OpenTsaDoor::EndAction() {
    use_protocol::EndUse(level_use::RegistryStateMachine());
    gameObject()->SetActive(false);
    // Without an animation the use has still ended and the object is still gone.
    if (auto* ani = doorAni.TryGet()) ani->Play();
}

}  // namespace korvane
