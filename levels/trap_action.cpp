/*
 * Looks up its neighbours once in Start, then reacts to bodies entering its trigger. Spring
 * switches both colliders off and sets the jaws and sound going, after which the victim is dealt
 * with: CatchPlayer for the player, a damage message for a bot's part or a dead body. CatchPlayer
 * names this object as the caller of a forced action, and EndAction, registered under kEndAction,
 * undoes that hold.
 */
#include "levels/trap_action.h"

#include "core/damage_params.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/level_object_use.h"
#include "player/animation_controller.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(TrapAction) {
    t.Field("playerTrappedAni", &TrapAction::playerTrappedAni)
        .Field("trapAudio", &TrapAction::trapAudio)
        .Field("damage", &TrapAction::damage)
        .Method(kEndAction, &TrapAction::EndAction);
}

void TrapAction::Start() {
    engine::Transform* parent = transform()->parent();
    // The jaws are searched for under the parent, so this object has to sit beside them. With no
    // parent both look-ups give null, and the trap still deals damage but its jaws do not move.
    engine::Transform* jaws = parent ? parent->Find("TrapAnimated") : nullptr;
    thisAni = jaws ? jaws->GetComponent<engine::Animation>() : nullptr;
    KV_WARN_IF(!thisAni, "trap {} has no \"TrapAnimated\" clip player beside it", name());
    thisCollider = GetComponent<engine::Collider>();
    enemyPartCollider = level_use::ChildCollider(parent, "DamRec");
}

void TrapAction::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr) return;
    engine::GameObject* root = other->transform()->root()->gameObject();
    // The player is told by the layer of the root object, so a collider anywhere in the player's
    // hierarchy counts. Bots and dead bodies are told by the layer of the entering collider
    // itself.
    if (root->layer() == level_use::kPlayerLayer) {
        // Springing comes first, so the colliders are already off when the action and the damage
        // reach the player.
        Spring();
        CatchPlayer(root);
        return;
    }
    const int layer = other->gameObject()->layer();
    if (layer != level_use::kDeadBodyLayer && layer != level_use::kHitBoxLayer) return;
    Spring();
    other->gameObject()->SendMessage(kGetDamage,
                                     DamageParams(transform(), other->transform()->position(), kPushForce, kBodyDamage),
                                     engine::SendMessageOptions::RequireReceiver);
}

void TrapAction::CatchPlayer(engine::GameObject* player) {
    // Without a state machine only the hold is skipped; the damage below is sent all the same.
    if (PlayerStateMachine* machine = level_use::RegistryStateMachine()) {
        machine->ExternalActionForced(playerTrappedAni, level_use::ClipLength(playerTrappedAni), kCatchFade,
                                      gameObject(), true);
        machine->PlaceRelativeExternal(transform(), true, false);
    }
    player->SendMessage(kGetDamage, DamageParams(transform(), player->transform()->position(), kPushForce, damage),
                        engine::SendMessageOptions::RequireReceiver);
}

void TrapAction::Spring() {
    level_use::SetColliderEnabled(thisCollider.TryGet(), false);
    level_use::SetColliderEnabled(enemyPartCollider.TryGet(), false);
    if (engine::Animation* jaws = thisAni.TryGet()) jaws->Play();
    if (engine::AudioSource* snap = trapAudio.TryGet()) snap->Play();
}

void TrapAction::EndAction() {
    PlayerStateMachine* machine = level_use::RegistryStateMachine();
    if (machine == nullptr) return;
    machine->EndExternalAction(true);
    machine->StopExternalPositionChange();
    // With no trapped clip there is nothing to fade out, and the name look-up below would read a
    // null pointer.
    if (playerTrappedAni == nullptr) return;
    if (AnimationController* body = machine->aniCont.TryGet())
        if (engine::Animation* clips = body->thisAnimation.TryGet())
            clips->Blend(engine::Name(playerTrappedAni->name()), 0, kReleaseFade);
}

}  // namespace korvane
