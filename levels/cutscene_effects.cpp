/*
 * Shows muzzle flashes and blood bursts on numbered calls, the number being an index into a
 * designer-set list. TurnLightOn lights a muzzle, remembers it in lastActor and schedules
 * TurnLightOff, which takes no index and reads it from there. GenerateBlood places a template that
 * Start loads. A bad index is logged and the call dropped.
 */
#include "levels/cutscene_effects.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"

namespace korvane {

namespace {
constexpr const char* kBloodTemplate = "Prefabs/Particles/BloodOrigin";
}  // namespace

KV_REGISTER(CutsceneEffects) {
    t.Field("actorMuzzles", &CutsceneEffects::actorMuzzles)
        .Field("bloodPositions", &CutsceneEffects::bloodPositions)
        .Method(cutscene_messages::kTurnLightOn, &CutsceneEffects::TurnLightOn)
        .Method(kTurnLightOff, &CutsceneEffects::TurnLightOff)
        .Method(cutscene_messages::kGenerateBlood, &CutsceneEffects::GenerateBlood);
}

void CutsceneEffects::Start() {
    bloodSplash = engine::Resources::Load<engine::Template>(kBloodTemplate);
    KV_WARN_ONCE_IF(!bloodSplash, "no template {}: cutscenes bleed nothing", kBloodTemplate);
}

void CutsceneEffects::TurnLightOn(int i) {
    // Drops a turn-off still pending, which would cut the new flash short: for one muzzle fired at
    // 0 and 0.03 s, the light now lasts until 0.08 s, not 0.05 s.
    CancelInvoke();
    KV_FAIL_IF(i < 0 || i >= static_cast<int>(actorMuzzles.size()), , "cutscene {} has no muzzle {}",
               gameObject()->name(), i);
    const ActorMuzzle& muzzle = actorMuzzles[i];
    if (engine::MeshRenderer* flash = muzzle.muzzleRenderer.TryGet()) {
        flash->SetEnabled(true);
        // Only the roll about z changes, so the flash keeps its aim while looking different from
        // shot to shot.
        const engine::Vector3 angles = flash->transform()->eulerAngles();
        flash->transform()->SetEulerAngles({angles.x, angles.y, static_cast<float>(engine::Random::Range(0, 360))});
    }
    if (engine::Light* light = muzzle.muzzleLight.TryGet()) light->SetEnabled(true);
    lastActor = i;
    Invoke(kTurnLightOff, kFlashTime);
}

void CutsceneEffects::TurnLightOff() {
    // Checked again because this method can also be called by name, and lastActor starts at 0 even
    // when the list is empty.
    KV_FAIL_IF(lastActor < 0 || lastActor >= static_cast<int>(actorMuzzles.size()), , "cutscene {} has no muzzle {}",
               gameObject()->name(), lastActor);
    const ActorMuzzle& muzzle = actorMuzzles[lastActor];
    if (engine::MeshRenderer* flash = muzzle.muzzleRenderer.TryGet()) flash->SetEnabled(false);
    if (engine::Light* light = muzzle.muzzleLight.TryGet()) light->SetEnabled(false);
}

void CutsceneEffects::GenerateBlood(int i) {
    // A spot whose object is gone is refused as well, since its position is read below.
    KV_FAIL_IF(i < 0 || i >= static_cast<int>(bloodPositions.size()) || !bloodPositions[i], ,
               "cutscene {} has no blood spot {}", gameObject()->name(), i);
    if (!bloodSplash) return;
    // Each burst is given its end at birth, so bursts do not pile up in the scene.
    if (auto* blood = engine::Instantiate(bloodSplash, bloodPositions[i]->transform()->position(), engine::kIdentity))
        engine::Destroy(blood, kBloodLife);
}

}  // namespace korvane
