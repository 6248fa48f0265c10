/*
 * Damage and use take separate paths here. Hits add up in GetDamage until KillMG fades to the
 * death clip; a use runs StartAction, which swaps the lying figure for the sitting one and shows
 * the weapon. Both paths end with actionCollider disabled.
 */
#include "levels/prison_melee_guy.h"

#include "core/level_control.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace korvane {

namespace {
const engine::Name kDeathClip{"Death"};
constexpr float kDeathFade = 0.1f;
}  // namespace

KV_REGISTER(PrisonMeleeGuy) {
    t.Field("sparks", &PrisonMeleeGuy::sparks)
        .Field("deathAni", &PrisonMeleeGuy::deathAni)
        .Field("damrecCollider", &PrisonMeleeGuy::damrecCollider)
        .Field("actionCollider", &PrisonMeleeGuy::actionCollider)
        .Field("cutsceneName", &PrisonMeleeGuy::cutsceneName)
        .Field("mgLaid", &PrisonMeleeGuy::mgLaid)
        .Field("mgSit", &PrisonMeleeGuy::mgSit)
        .Field("weapon", &PrisonMeleeGuy::weapon)
        .Field("videoTrigger", &PrisonMeleeGuy::videoTrigger)
        .Field("videoTime", &PrisonMeleeGuy::videoTime)
        .Field("destroyEnemies", &PrisonMeleeGuy::destroyEnemies)
        .Method(kGetDamage, &PrisonMeleeGuy::GetDamage)
        .Method(kStartAction, &PrisonMeleeGuy::StartAction)
        .Method(kEndAction, &PrisonMeleeGuy::EndAction);
}

void PrisonMeleeGuy::Start() {
    // The level control is found by its object's name. If that object is absent the reference
    // stays null, and StartAction then skips the clearing of enemies.
    engine::GameObject* global = engine::GameObject::Find("_global");
    levelControl = global ? global->GetComponent<LevelControl>() : nullptr;
}

void PrisonMeleeGuy::GetDamage(const DamageParams& damage) {
    // The sparks are the template's to remove.
    if (sparks != nullptr) engine::Instantiate(sparks, damage.hitPoint, engine::Quaternion(1, 0, 0, 0));
    // The count is raised before the test, so hits give 1, 2, 3 and 4, and 4 is the first above
    // the limit of 3. The strength of the damage plays no part.
    if (++damageDone > kHitsToDie) KillMG();
}

void PrisonMeleeGuy::KillMG() {
    // The object itself stays active, so that the death clip can be seen.
    if (auto* collider = damrecCollider.TryGet()) collider->SetEnabled(false);
    if (auto* collider = actionCollider.TryGet()) collider->SetEnabled(false);
    if (auto* ani = deathAni.TryGet()) ani->CrossFade(kDeathClip, kDeathFade);
}

void PrisonMeleeGuy::StartAction(engine::Transform* /*owner*/) {
    if (LevelControl* level = levelControl.TryGet(); level != nullptr && destroyEnemies) level->DestroyAllEnemies();
    if (engine::GameObject* video = videoTrigger.TryGet()) {
        videoIsPlaying = true;
        video->SendMessage(machine_messages::kMakeAction, engine::SendMessageOptions::RequireReceiver);
    }
    // The swap follows in the same call as the video's message and does not wait for the video to
    // finish. Each reference is optional on its own: an empty one skips just its step.
    if (auto* collider = actionCollider.TryGet()) collider->SetEnabled(false);
    if (auto* object = mgLaid.TryGet()) object->SetActive(false);
    if (auto* object = mgSit.TryGet()) object->SetActive(true);
    if (auto* object = weapon.TryGet()) object->SetActive(true);
}

}  // namespace korvane
