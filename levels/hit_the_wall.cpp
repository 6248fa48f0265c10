/*
 * Plays a clip on the user's state machine in StartAction, then gives the rounds and ends the
 * action in EndAction. The second step works on the weapon controller stored by the first, so it
 * needs StartAction to have run before it.
 */
#include "levels/hit_the_wall.h"

#include "engine/base/log.h"
#include "levels/level_object_use.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

KV_REGISTER(HitTheWall) {
    t.Field("actionAnimation", &HitTheWall::actionAnimation)
        .Method(kStartAction, &HitTheWall::StartAction)
        .Method(kEndAction, &HitTheWall::EndAction);
}

void HitTheWall::StartAction(engine::Transform* owner) {
    engine::Log::Message("action started");
    weaponController = level_use::WeaponControllerOn(owner);
    PlayerStateMachine* machine = weaponController ? weaponController->state.TryGet() : nullptr;
    KV_FAIL_IF(machine == nullptr, , "HitTheWall: the user has no state machine");
    machine->ExternalAction(actionAnimation, level_use::ClipLength(actionAnimation), gameObject(), true);
}

void HitTheWall::EndAction() {
    engine::Log::Message("action ended");
    WeaponController* weapons = weaponController.TryGet();
    // With no controller there is nobody to give rounds to and no state machine to release, so the
    // step ends here.
    KV_FAIL_IF(weapons == nullptr, , "HitTheWall: the action ended without a user");
    weapons->AddBullets(kRounds);
    // The rounds are already given by now, so a missing state machine costs only the release.
    if (PlayerStateMachine* machine = weapons->state.TryGet()) machine->EndExternalAction(true);
}

}  // namespace korvane
