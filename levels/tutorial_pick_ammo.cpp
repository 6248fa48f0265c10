/*
 * Splits a use in two. StartAction remembers the user's WeaponController, starts the pick-up
 * action and turns the player to the box; EndAction releases the player and adds the rounds.
 * weaponController carries the user from one to the other, so StartAction has to run first.
 */
#include "levels/tutorial_pick_ammo.h"

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/field_codec.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

KV_REGISTER(TutorialPickAmmo) {
    t.Field("actionAnimation", &TutorialPickAmmo::actionAnimation)
        .Field("ammoCount", &TutorialPickAmmo::ammoCount)
        .Method(kStartAction, &TutorialPickAmmo::StartAction)
        .Method(kEndAction, &TutorialPickAmmo::EndAction);
}

void TutorialPickAmmo::StartAction(engine::Transform* owner) {
    KV_FAIL_IF(!owner, , "the ammunition box {} was used by nobody", gameObject()->name());
    weaponController = owner->GetComponent<WeaponController>();
    PlayerStateMachine* state = LevelControl::playerStateMachine.TryGet();
    KV_FAIL_IF(!state, , "no player to take ammunition from {}", gameObject()->name());
    const float length = actionAnimation ? actionAnimation->length() : 0.0f;
    state->ExternalAction(actionAnimation, length, kActionFade, gameObject(), true);
    state->RotateToOverTime(engine::LookRotation(transform()->position() - owner->position()), kTurnTime);
}

void TutorialPickAmmo::EndAction() {
    // The release comes before the weapons check, so a user without weapons still gets out of the
    // action.
    if (PlayerStateMachine* state = LevelControl::playerStateMachine.TryGet()) state->EndExternalAction(true);
    WeaponController* weapons = weaponController.TryGet();
    KV_FAIL_IF(!weapons, , "the ammunition box {} has no weapons to fill", gameObject()->name());
    // The cap decides only whether to add: one round short of it, the full ammoCount is still
    // passed to AddMm42.
    if (weapons->mm42 < weapons->maximumBullets.pistolBullets) weapons->AddMm42(ammoCount);
}

}  // namespace korvane
