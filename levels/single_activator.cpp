/*
 * Handles both ends of a use. StartAction puts the player's state machine into an external action
 * and messages the target; EndAction releases the machine and switches this object off. The
 * weaponController stored by the first is how the second finds the same player.
 */
#include "levels/single_activator.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "levels/level_object_use.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

KV_REGISTER(SingleActivator) {
    t.Field("targetObject", &SingleActivator::targetObject)
        .Field("actionAnimation", &SingleActivator::actionAnimation)
        .Method(kStartAction, &SingleActivator::StartAction)
        .Method(kEndAction, &SingleActivator::EndAction);
}

void SingleActivator::StartAction(engine::Transform* owner) {
    weaponController = level_use::WeaponControllerOn(owner);
    // Without a weapon controller or state machine the clip is skipped, but the target is still
    // messaged.
    if (PlayerStateMachine* machine = weaponController ? weaponController->state.TryGet() : nullptr)
        machine->ExternalAction(actionAnimation, level_use::ClipLength(actionAnimation), level_use::kUseFade,
                                gameObject(), true);
    engine::GameObject* target = targetObject.TryGet();
    // The player's action has already begun here, so even with no target it takes EndAction to
    // release the player.
    KV_FAIL_IF(target == nullptr, , "activator {} has no target", name());
    target->SendMessage(kActivate, engine::SendMessageOptions::RequireReceiver);
}

void SingleActivator::EndAction() {
    WeaponController* weapons = weaponController.TryGet();
    if (PlayerStateMachine* machine = weapons ? weapons->state.TryGet() : nullptr) machine->EndExternalAction(true);
    gameObject()->SetActive(false);
}

}  // namespace korvane
