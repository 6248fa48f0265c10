/*
 * Switches a scene between the fighters' cameras and a top view, driven by the messages registered
 * below. GetRandomCamera steps through the list, asks CameraIsDead about each candidate and falls
 * back to SetTopCamera when it finds none to show. lastCamera carries the position in the list
 * from one call to the next.
 */
#include "levels/ai_battle_control.h"

#include "enemies/main_damage_reciever.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "interface/interface_messages.h"

namespace korvane {

namespace {
// A fighter's camera stays on for a whole number of seconds in [5, 10).
constexpr int kShortestShot = 5;
constexpr int kLongestShotBound = 10;
}  // namespace

KV_REGISTER(AiBattleControl) {
    t.Field("camerasInScene", &AiBattleControl::camerasInScene)
        .Field("topCamera", &AiBattleControl::topCamera)
        .Field("lastCamera", &AiBattleControl::lastCamera)
        .Field("deadCameras", &AiBattleControl::deadCameras)
        .Field("cameraTime", &AiBattleControl::cameraTime)
        .Field("lastTimeCameraChanged", &AiBattleControl::lastTimeCameraChanged)
        .Field("changeCamera", &AiBattleControl::changeCamera)
        .Field("autoChange", &AiBattleControl::autoChange)
        .Field("currentCamIsdead", &AiBattleControl::currentCamIsdead)
        .Method(kSetAutoChange, &AiBattleControl::SetAutoChange)
        .Method(interface_messages::kRestartLevel, &AiBattleControl::RestartLevel)
        .Method(kSetTopCamera, &AiBattleControl::SetTopCamera)
        .Method(kGetRandomCamera, &AiBattleControl::GetRandomCamera);
}

void AiBattleControl::SetAutoChange(bool bo) { autoChange = bo; }

void AiBattleControl::RestartLevel() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneBuildIndex());
}

// Turns off every camera in the list, not just the last one, so that none stays on beside the top
// view. lastCamera is kept, so the next search goes on from there.
void AiBattleControl::SetTopCamera() {
    changeCamera = false;
    CancelInvoke();
    for (int i = 0; i < static_cast<int>(camerasInScene.size()); ++i) SetCameraActive(i, false);
    if (auto* top = topCamera.TryGet()) top->SetActive(true);
}

// Each camera is looked at once per search: when a whole pass finds every
// fighter dead the top view is shown instead of searching on for ever.
void AiBattleControl::GetRandomCamera() {
    // Candidates come in list order, starting after lastCamera; only the length of the shot is
    // random. An empty list skips the loop and goes straight to the top view.
    const int count = static_cast<int>(camerasInScene.size());
    for (int examined = 0; examined < count; ++examined) {
        changeCamera = true;
        CancelInvoke();
        SetCameraActive(lastCamera, false);
        // Steps forward and wraps: with 3 cameras, 0 leads to 1 and 2 leads to 0. A negative or
        // too large index also restarts at 0, so the list access below stays in range.
        lastCamera = (lastCamera + 1 >= count || lastCamera < 0) ? 0 : lastCamera + 1;
        if (!CameraIsDead(camerasInScene[lastCamera].TryGet())) {
            SetCameraActive(lastCamera, true);
            // Start time and length are recorded only once a camera has been chosen.
            lastTimeCameraChanged = engine::Time::time();
            cameraTime = engine::Random::Range(kShortestShot, kLongestShotBound);
            return;
        }
        ++deadCameras;
        if (deadCameras == count - 1) break;
    }
    SetTopCamera();
}

bool AiBattleControl::CameraIsDead(engine::GameObject* cam) {
    KV_FAIL_IF(!cam, true, "AiBattleControl {}: a camera of the list is missing", name());
    // The fighter's state is looked up at the root of the camera's hierarchy, so the camera may
    // sit at any depth below it. A missing camera counts as dead and is passed over, while one
    // without a receiver counts as alive and can be shown.
    damageRec = cam->transform()->root()->GetComponent<MainDamageReciever>();
    KV_WARN_IF(!damageRec, "AiBattleControl {}: camera {} is on no fighter; counted as alive", name(), cam->name());
    currentCamIsdead = damageRec && damageRec->dead;
    return currentCamIsdead;
}

void AiBattleControl::SetCameraActive(int index, bool active) {
    // Out-of-range indexes are ignored, so GetRandomCamera can pass lastCamera here before
    // correcting it.
    if (index < 0 || index >= static_cast<int>(camerasInScene.size())) return;
    if (auto* cam = camerasInScene[index].TryGet()) cam->SetActive(active);
}

}  // namespace korvane
