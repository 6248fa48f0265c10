/*
 * Sets the gates' pose in Awake, then on entry moves the camera, closes the volume and plays the
 * gates' clip. The entering collider is not examined.
 */
#include "levels/tsantsa_gates.h"

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_codec.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(TsantsaGates) {
    t.Field("ani", &TsantsaGates::ani)
        .Field("thisCollider", &TsantsaGates::thisCollider)
        .Field("destinationObj", &TsantsaGates::destinationObj)
        .Field("moveTime", &TsantsaGates::moveTime)
        .Field("holdTime", &TsantsaGates::holdTime);
}

// Started and stopped at once, so the gates rest in the clip's first pose.
void TsantsaGates::Awake() {
    if (auto* gates = ani.TryGet()) {
        gates->Play();
        gates->Stop();
    }
}

void TsantsaGates::OnTriggerEnter(engine::Collider* /*other*/) {
    PlayerStateMachine::MoveCameraTo(destinationObj.TryGet(), moveTime, holdTime);
    // This is what makes the gates act once: with the collider off, later bodies restart neither
    // the camera move nor the clip.
    if (auto* collider = thisCollider.TryGet()) collider->SetEnabled(false);
    if (auto* gates = ani.TryGet()) gates->Play();
}

}  // namespace korvane
