/*
 * Replaces the soldier's death and revival for one that carries a shield. `KillMain` leaves a
 * loose copy where the carried shield was and shuts the body down, and `MainRevive` restores
 * health, weapon, patrol, shield and clips before the soldier idles again. The carried shield is
 * only hidden at death, so revival can show the same object.
 */
#include "enemies/shield_guy.h"

#include <fmt/format.h>

#include "core/core_messages.h"  // the base registers its messages from here, first

#include "enemies/ai_helper.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"

namespace korvane {

namespace {
constexpr float kLooseShieldLife = 50;  // s
constexpr float kDeathNoise = 4;        // m
}  // namespace

KV_REGISTER(ShieldGuy) {
    t.Field("shieldRef", &ShieldGuy::shieldRef).Field("newShieldPref", &ShieldGuy::newShieldPref);
}

void ShieldGuy::KillMain() {
    const auto* rec = mainDamageRec.TryGet();
    // A second message after death would otherwise drop another loose shield; a body without the
    // health component gets past this test.
    if (rec != nullptr && rec->dead) return;
    engine::GameObject* shield = shieldRef.TryGet();
    if (shield != nullptr && newShieldPref != nullptr) {
        engine::Transform* at = shield->transform();
        engine::Destroy(engine::Instantiate(newShieldPref, at->position(), at->rotation()), kLooseShieldLife);
    } else {
        engine::Log::Error(fmt::format("'{}' has no shield or loose shield to drop", gameObject()->name()));
    }
    if (shield != nullptr) shield->SetActive(false);
    if (auto* ani = aniManager.TryGet()) ani->ReleaseHeadTarget();
    if (auto* voice = soundManager.TryGet()) voice->DieSound();
    patrolPoints = nullptr;
    currentAction.Set(this, &Ubot::Wait);
    if (auto* agent = navAgent.TryGet()) {
        // Only an active and enabled agent is told to stop, so this comes before it is switched
        // off.
        if (agent->isActiveAndEnabled()) agent->Stop();
        agent->SetEnabled(false);
    }
    CancelInvoke();
    if (auto* shadow = blobShadow.TryGet()) shadow->gameObject()->SetActive(false);
    LoudSphere(kDeathNoise);
}

void ShieldGuy::MainRevive() {
    if (auto* rec = mainDamageRec.TryGet()) rec->Revive();
    if (auto* gun = weaponScript.TryGet()) gun->Reload();
    // `KillMain` cleared `patrolPoints`, so the group must be found again before the next point is
    // chosen from it.
    SetPatrolPoints();
    if (auto* shield = shieldRef.TryGet()) shield->SetActive(true);
    if (auto* group = patrolPoints.TryGet()) {
        targetObject = AIHelper::GetNextPatrolPoint(group, transform());
        if (auto* point = targetObject.TryGet()) destinationPosition = point->position();
    }
    if (auto* shadow = blobShadow.TryGet()) shadow->gameObject()->SetActive(true);
    if (auto* ani = aniManager.TryGet()) {
        ani->AssignAnimations();
        ani->ReviveAnimations();
    }
    Idle();
}

}  // namespace korvane
