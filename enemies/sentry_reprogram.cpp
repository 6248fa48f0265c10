/*
 * Turns a sentry to the other side when the player uses its console. `Start` looks up the sentry
 * and the objective light around the console, `StartAction` puts the player into an external
 * action and changes the sentry, and `EndAction` lets the player out again. The user kept in
 * `weaponController` links the last two calls, so an end without a start fails.
 */
#include "enemies/sentry_reprogram.h"

#include "enemies/sentry.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
constexpr const char* kObjectiveLightPath = "../ObjectiveLight";
constexpr float kActionFade = 0.1f;
}  // namespace

KV_REGISTER(SentryReprogram) {
    t.Field("actionAnimation", &SentryReprogram::actionAnimation)
        .Method(kStartAction, &SentryReprogram::StartAction)
        .Method(kEndAction, &SentryReprogram::EndAction);
}

void SentryReprogram::Start() {
    thisCollider = GetComponent<engine::Collider>();
    if (engine::Transform* parent = transform()->parent()) sentry = parent->GetComponent<Sentry>();
    KV_WARN_IF(!sentry, "the sentry console '{}' has no sentry on its parent", gameObject()->name());
    if (engine::Transform* light = transform()->Find(kObjectiveLightPath)) objLight = light->gameObject();
}

void SentryReprogram::StartAction(engine::Transform* owner) {
    KV_FAIL_IF(owner == nullptr, , "the sentry console was used by nobody");
    weaponController = owner->GetComponent<WeaponController>();
    WeaponController* controller = weaponController.TryGet();
    PlayerStateMachine* player = controller != nullptr ? controller->state.TryGet() : nullptr;
    // Console and sentry are untouched up to here, so after a failed check the console can still
    // be used.
    KV_FAIL_IF(player == nullptr, , "the sentry console's user '{}' has no weapon controller with a state machine",
               owner->gameObject()->name());
    const float length = actionAnimation != nullptr ? actionAnimation->length() : 0.0f;
    player->ExternalAction(actionAnimation, length, kActionFade, gameObject(), true);
    // Used once: the console cannot be found again.
    if (engine::Collider* c = thisCollider.TryGet()) c->SetEnabled(false);
    if (Sentry* gun = sentry.TryGet()) {
        // `AssignEnemies` reads this flag, so it is set first. The gun's current state is kept,
        // and its next search uses the new tags.
        gun->reprogrammed = true;
        gun->AssignEnemies();
    }
    if (engine::GameObject* light = objLight.TryGet()) light->SetActive(false);
}

void SentryReprogram::EndAction() {
    // Resolved again, since the user may have been destroyed while the action ran.
    WeaponController* controller = weaponController.TryGet();
    PlayerStateMachine* player = controller != nullptr ? controller->state.TryGet() : nullptr;
    KV_FAIL_IF(player == nullptr, , "the sentry console's user has gone before the action ended");
    player->EndExternalAction(true);
}

}  // namespace korvane
