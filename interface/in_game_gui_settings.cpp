// The interface's settings operations: the split-screen view, the automatic
// trigger, the first-person camera and the inverted look.
#include "core/level_control.h"
#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "interface/in_game_gui.h"
#include "interface/interface_messages.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"

namespace korvane {

using engine::Prefs;

namespace {

constexpr const char* kVrKey = "vr";
constexpr const char* kTriggerModeKey = "triggermode";
constexpr const char* kFpsModeKey = "fpsmode";
// Must stay equal to InverseModeLoader::kKey, which shows the same setting on its toggle.
constexpr const char* kInverseModeKey = "invmode";
// Looked up by name under the camera, so the spelling has to be the scene's own.
constexpr const char* kRightEye = "PlayerCameraRigth";

// vr is static and outlives a scene load, so it is cleared through StaticsReset, not by a
// component.
void ResetSettingsStatics() { InGameGUI::vr = false; }
const StaticsReset kStatics{&ResetSettingsStatics, StaticsLife::Run};

// Prefers the reference held by LevelControl and falls back to the component on the player object.
// Null when neither exists, so callers check it.
PlayerStateMachine* PlayerStates() {
    if (auto* psm = LevelControl::playerStateMachine.TryGet()) return psm;
    auto* player = LevelControl::player.TryGet();
    return player ? player->GetComponent<PlayerStateMachine>() : nullptr;
}

// The state machine's own motion reference comes first; the player's component is used when the
// machine or its reference is missing.
MotorMotionInput* PlayerMotion() {
    if (auto* psm = PlayerStates(); psm && psm->motion) return psm->motion.TryGet();
    auto* player = LevelControl::player.TryGet();
    return player ? player->GetComponent<MotorMotionInput>() : nullptr;
}

engine::Camera* PlayerCamera() {
    if (auto* camera = LevelControl::playerCamera.TryGet()) return camera;
    auto* go = engine::GameObject::Find("PlayerCamera");
    return go ? go->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

bool InGameGUI::vr = false;

void InGameGUI::RegisterSettings(engine::TypeBuilder<InGameGUI>& t) {
    t.Field("vrMode", &InGameGUI::vrMode)
        .Method(interface_messages::kTurnVR, &InGameGUI::TurnVR)
        .Method(interface_messages::kTurnTriggerMode, &InGameGUI::TurnTriggerMode)
        .Method(interface_messages::kTurnFPSMode, &InGameGUI::TurnFPSMode)
        .Method(interface_messages::kTurnYInverse, &InGameGUI::TurnYInverse);
}

// A stored 1 turns the split view on; with 0 or nothing stored, the scene's vrMode stands. The
// outcome is copied to the static vr, which TurnVR flips.
void InGameGUI::ConfigureVR() {
    if (Prefs::GetInt(kVrKey, 0) == 1) vrMode = true;
    vr = vrMode;
    if (!vrMode) return;
    engine::Camera* camera = PlayerCamera();
    // Returns here with vr already set; only the camera is left untouched.
    KV_FAIL_IF(!camera, , "the split-screen view has no player camera; the screen stays whole");
    engine::Transform* right = camera->transform()->Find(kRightEye);
    KV_WARN_IF(!right, "the player camera has no {}: the right half of the screen stays empty", kRightEye);
    if (right) {
        rightCameraTransform = right;
        right->gameObject()->SetActive(true);
    }
    // Start x 0 and width 0.5: the player camera keeps the left half of the screen at full height.
    camera->SetRect({0.0f, 0.0f, 0.5f, 1.0f});
}

// Stores the opposite of the running mode and reloads the scene. The current cameras are not
// touched; ConfigureVR reads the key when it next runs.
void InGameGUI::TurnVR() {
    Prefs::SetInt(kVrKey, vr ? 0 : 1);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneBuildIndex());
}

void InGameGUI::TurnTriggerMode(bool val) {
    // Stored before the player is looked up, so the choice is kept even where no state machine
    // exists.
    Prefs::SetInt(kTriggerModeKey, val ? 1 : 0);
    PlayerStateMachine* psm = PlayerStates();
    KV_FAIL_IF(!psm, , "TurnTriggerMode: no player state machine; only the setting is stored");
    if (val) {
        // The first-person camera stays; only the trigger changes.
        const MotorMotionInput* motion = PlayerMotion();
        // A missing motion input counts as third person, so the far camera is still chosen.
        if (!motion || !motion->fpsMode) psm->FarCameraMode();
        psm->TriggerMode(true);
    } else {
        psm->CloseCameraMode();
        psm->TriggerMode(false);
    }
}

// Takes no value: inFPSMode decides the direction. Setting and flag flip together even without a
// state machine, so they stay in step with each other.
void InGameGUI::TurnFPSMode() {
    PlayerStateMachine* psm = PlayerStates();
    if (inFPSMode) {
        Prefs::SetInt(kFpsModeKey, 0);
        if (psm) psm->TPSMode();
        inFPSMode = false;
    } else {
        Prefs::SetInt(kFpsModeKey, 1);
        if (psm) psm->FPSMode();
        inFPSMode = true;
    }
    KV_WARN_IF(!psm, "TurnFPSMode: no player state machine; only the setting is stored");
}

void InGameGUI::TurnYInverse(bool val) {
    Prefs::SetInt(kInverseModeKey, val ? 1 : 0);
    MotorMotionInput* motion = PlayerMotion();
    KV_FAIL_IF(!motion, , "TurnYInverse: no player motion input; only the setting is stored");
    // The setting is stored as 1 or 0 but applied as a sign: true stores 1 and sets inverse to -1,
    // false stores 0 and sets it to 1.
    motion->inverse = val ? -1 : 1;
}

}  // namespace korvane
