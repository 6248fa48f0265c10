/*
 * On use, sends the camera towards the destination and schedules PlayAni, which starts the
 * platform's animation and switches this object off.
 */
#include "levels/steel_cast_lift_up_platform.h"

#include "engine/physics/collider.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(SteelCastLiftUpPlatform) {
    t.Field("destinationObj", &SteelCastLiftUpPlatform::destinationObj)
        .Field("moveTime", &SteelCastLiftUpPlatform::moveTime)
        .Field("holdTime", &SteelCastLiftUpPlatform::holdTime)
        .Field("ani", &SteelCastLiftUpPlatform::ani)
        .Method(kStartAction, &SteelCastLiftUpPlatform::StartAction)
        .Method(machine_messages::kPlayAni, &SteelCastLiftUpPlatform::PlayAni);
}

void SteelCastLiftUpPlatform::StartAction(engine::Transform* /*owner*/) {
    PlayerStateMachine::MoveCameraTo(destinationObj.TryGet(), moveTime, holdTime);
    // The delay is the camera's travel time: with the defaults the platform starts 5 s after the
    // use, as the 3 s hold begins.
    Invoke(machine_messages::kPlayAni, moveTime);
    // For now just the collider goes off; the object stays active until PlayAni has run.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

void SteelCastLiftUpPlatform::PlayAni() {
    if (auto* platform = ani.TryGet()) platform->Play();
    gameObject()->SetActive(false);
}

}  // namespace korvane
