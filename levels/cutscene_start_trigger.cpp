/*
 * Runs the steps around a cutscene, from what sets it off to what follows its end. The trigger
 * volume and the use action both go through StartCutsceneActions and then switch off the object's
 * collider; the message route calls StartCutsceneActions alone. That method switches scene
 * objects, wakes the cutscene object and hands over to its CutsceneManager. CutsceneEnded is the
 * second half and works through its steps in order, from moving the player to loading the next
 * level.
 */
#include "levels/cutscene_start_trigger.h"

#include "core/level_control.h"
#include "core/scene_params.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "interface/in_game_gui.h"
#include "levels/cutscene_helper.h"
#include "levels/cutscene_manager.h"

namespace korvane {

namespace {
// The markers are authored lying down: the player stands up a quarter turn about their X axis.
const engine::Vector3 kMarkerTurn{90, 0, 0};
}  // namespace

KV_REGISTER(CutsceneStartTrigger) {
    t.Field("triggerMode", &CutsceneStartTrigger::triggerMode)
        .Field("destroyEnemies", &CutsceneStartTrigger::destroyEnemies)
        .Field("catchEndOfCutscene", &CutsceneStartTrigger::catchEndOfCutscene)
        .Field("cutscene", &CutsceneStartTrigger::cutscene)
        .Field("enableForCutscene", &CutsceneStartTrigger::enableForCutscene)
        .Field("disableForCutscene", &CutsceneStartTrigger::disableForCutscene)
        .Field("enableAfterCutscene", &CutsceneStartTrigger::enableAfterCutscene)
        .Field("disableAfterCutscene", &CutsceneStartTrigger::disableAfterCutscene)
        .Field("playerNewPosition", &CutsceneStartTrigger::playerNewPosition)
        .Field("noteCode", &CutsceneStartTrigger::noteCode)
        .Field("icon", &CutsceneStartTrigger::icon)
        .Field("isLevelEnd", &CutsceneStartTrigger::isLevelEnd)
        .Field("nextLevel", &CutsceneStartTrigger::nextLevel)
        .Method(kStartAction, &CutsceneStartTrigger::StartAction)
        .Method(kStartCutsceneActions, &CutsceneStartTrigger::StartCutsceneActions)
        .Method(cutscene_messages::kCutsceneEnded, &CutsceneStartTrigger::CutsceneEnded);
}

void CutsceneStartTrigger::DisableOwnCollider() {
    if (engine::Collider* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

void CutsceneStartTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!triggerMode || other->gameObject()->layer() != kPlayerLayer) return;
    StartCutsceneActions();
    // The collider goes off even when StartCutsceneActions gave up early for want of a cutscene,
    // so the volume does not fire again.
    DisableOwnCollider();
}

void CutsceneStartTrigger::StartAction(engine::Transform* /*owner*/) {
    StartCutsceneActions();
    DisableOwnCollider();
}

void CutsceneStartTrigger::StartCutsceneActions() {
    levelControl = CutsceneHelper::FindLevelControl();
    if (destroyEnemies && levelControl) levelControl->DestroyAllEnemies();
    // Both lists are switched before the cutscene is checked, so they take effect even when none
    // is set; an object in both lists ends up inactive.
    CutsceneHelper::SetActive(enableForCutscene, true);
    CutsceneHelper::SetActive(disableForCutscene, false);
    KV_FAIL_IF(!cutscene, , "the cutscene starter {} has no cutscene", gameObject()->name());
    cutscene->SetActive(true);
    cutsceneManager = cutscene->GetComponent<CutsceneManager>();
    KV_FAIL_IF(!cutsceneManager, , "the cutscene {} has no CutsceneManager", cutscene->name());
    // Set before PlayCutscene, so the manager already knows whom to tell; without the flag its own
    // cutsceneStarter stays as it was.
    if (catchEndOfCutscene) cutsceneManager->cutsceneStarter = gameObject();
    cutsceneManager->FindPlayerAndCamera();
    cutsceneManager->PlayCutscene();
}

void CutsceneStartTrigger::CutsceneEnded() {
    if (engine::GameObject* marker = playerNewPosition.TryGet()) {
        if (engine::GameObject* player = LevelControl::player.TryGet()) {
            // The turn is multiplied on the right, so it is about the marker's own X axis: a
            // marker pitched to -90 gives -90 + 90 = 0, an upright player.
            engine::Transform* at = marker->transform();
            player->transform()->SetPositionAndRotation(at->position(), at->rotation() * engine::Euler(kMarkerTurn));
        }
    }
    CutsceneHelper::SetActive(enableAfterCutscene, true);
    CutsceneHelper::SetActive(disableAfterCutscene, false);
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    if (!noteCode.empty()) {
        KV_WARN_IF(!gui, "no interface for the note {}", noteCode);
        if (gui) gui->AddNewSMS(noteCode, true);
    }
    if (isLevelEnd) {
        // Written ahead of both loading paths, so the value is there whichever one runs.
        engine::Prefs::SetInt(SceneParams::kDryStartKey, 1);
        if (gui) {
            gui->LoadNextLevel(nextLevel);
        } else {
            engine::Log::Error("no interface to load the next level through: it loads at once");
            engine::SceneManager::LoadScene(nextLevel);
        }
    }
}

}  // namespace korvane
