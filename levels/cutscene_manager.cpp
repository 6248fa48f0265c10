/*
 * Runs a cutscene from start to end. PlayCutscene takes over the pause, music, cursor, camera,
 * player and interface as its flags ask, and StopCutscene gives them back and tells the starter.
 * In between, calls by name fade the screen and switch cameras, while Update advances the fade.
 * Much of what it changes is shared through LevelControl's statics, so a played cutscene needs its
 * StopCutscene.
 */
#include "levels/cutscene_manager.h"

#include "core/level_control.h"
#include "core/music_player.h"
#include "engine/base/log.h"
#include "engine/input/cursor.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "interface/in_game_gui.h"
#include "levels/black_screen.h"
#include "player/player_state_machine.h"

namespace korvane {

namespace msg = cutscene_messages;

KV_REGISTER(CutsceneManager) {
    t.Field("playOnStart", &CutsceneManager::playOnStart)
        .Field("hidePlayer", &CutsceneManager::hidePlayer)
        .Field("disableControls", &CutsceneManager::disableControls)
        .Field("allowSkip", &CutsceneManager::allowSkip)
        .Field("destroyAtTheEnd", &CutsceneManager::destroyAtTheEnd)
        .Field("cutsceneCameras", &CutsceneManager::cutsceneCameras)
        .Field("cutsceneStarter", &CutsceneManager::cutsceneStarter)
        .Field("disablePause", &CutsceneManager::disablePause)
        .Field("fakeCutsceneEnd", &CutsceneManager::fakeCutsceneEnd)
        .Field("stopMusicDuringPlay", &CutsceneManager::stopMusicDuringPlay)
        .Method(msg::kPlayCutscene, &CutsceneManager::PlayCutscene)
        .Method(msg::kStopCutscene, &CutsceneManager::StopCutscene)
        .Method(msg::kScreenFadeIn, &CutsceneManager::ScreenFadeIn)
        .Method(msg::kScreenFadeOut, &CutsceneManager::ScreenFadeOut)
        .Method(msg::kTurnCamera, &CutsceneManager::TurnCamera)
        .Method(msg::kSwitchCamera, &CutsceneManager::SwitchCamera);
}

void CutsceneManager::Awake() {
    thisAnimation = GetComponent<engine::Animation>();
    blackScreen = BlackScreen::Find();
    audioSrc = GetComponent<engine::AudioSource>();
    fade.fadeTimer = Timer();
}

void CutsceneManager::Start() {
    // Must come before the play: the camera and control methods work from the copies taken here.
    FindPlayerAndCamera();
    if (playOnStart) PlayCutscene();
}

void CutsceneManager::Update() {
    // The black screen is driven only by a cutscene with a camera of its own; without camera 0 a
    // requested fade does not advance.
    if (fade.updateFading && MainCamera()) FadingScreen();
}

engine::Camera* CutsceneManager::MainCamera() const {
    return cutsceneCameras.empty() ? nullptr : cutsceneCameras[0].TryGet();
}

void CutsceneManager::FindPlayerAndCamera() {
    playerCamera = LevelControl::playerCamera;
    playerStateMachine = LevelControl::playerStateMachine;
}

void CutsceneManager::PlayCutscene() {
    // The flag is shared by the whole level and stays off until StopCutscene sets it again.
    if (disablePause) LevelControl::allowPause = false;
    if (audioSrc) audioSrc->Play();
    if (stopMusicDuringPlay) {
        if (MusicPlayer* music = LevelControl::musicPlayer.TryGet()) music->StopMusic(kMusicFade);
    }
    engine::Cursor::SetVisible(true);
    if (allowSkip) {
        // The interface is given this manager for its skip button; StopCutscene hides the button
        // again.
        if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->SetSkipCutsceneButton(this);
    }
    if (MainCamera()) {
        // Blacked out before the cameras change over, so the cutscene opens on black until
        // something such as ScreenFadeOut reveals it.
        BlackScreen::SetAlpha(blackScreen.TryGet(), 1);
        TurnCamera(true);
    }
    KV_WARN_IF(!thisAnimation, "the cutscene {} has no animation to play", gameObject()->name());
    // Update does not watch for the clip's end; the cutscene lasts until StopCutscene is called.
    if (thisAnimation) thisAnimation->Play();
    if (hidePlayer) HidePlayer();
    if (disableControls) {
        DisableControls();
        // The interface is hidden along with the controls, not with the player: hidePlayer alone
        // leaves it on screen.
        HidePlayerGui();
    }
}

void CutsceneManager::HidePlayer() {
    if (PlayerStateMachine* state = playerStateMachine.TryGet()) state->DisablePlayerAndCameraControl();
    if (PlayerStateMachine* player = LevelControl::playerStateMachine.TryGet()) player->gameObject()->SetActive(false);
}

void CutsceneManager::DisableControls() {
    if (PlayerStateMachine* state = playerStateMachine.TryGet()) state->DisablePlayerAndCameraControl();
}

void CutsceneManager::HidePlayerGui() {
    if (engine::Transform* holder = LevelControl::guiHolder.TryGet()) holder->gameObject()->SetActive(false);
}

// Starts from the opacity of the moment, so a fade asked for halfway through another continues
// without a jump.
void CutsceneManager::ScreenFadeIn(float time) { fade.FadeIn(blackScreen.TryGet(), time); }
void CutsceneManager::ScreenFadeOut(float time) { fade.FadeOut(time); }

void CutsceneManager::FadingScreen() { fade.Step(blackScreen.TryGet()); }

void CutsceneManager::TurnCamera(bool onOff) {
    engine::Camera* main = MainCamera();
    // Switching the player's camera off with nothing to show instead would leave the screen dead.
    KV_FAIL_IF(!main, , "the cutscene {} has no camera 0 to turn", gameObject()->name());
    // The two cameras swap in one call: true shows the cutscene's and hides the player's, false
    // does the reverse.
    if (engine::Camera* player = playerCamera.TryGet()) player->gameObject()->SetActive(!onOff);
    main->gameObject()->SetActive(onOff);
}

void CutsceneManager::SwitchCamera() {
    // Both entries are checked up front because one of them is dereferenced below without a test,
    // after the cameras have been switched off.
    KV_FAIL_IF(cutsceneCameras.size() < 2 || !cutsceneCameras[0] || !cutsceneCameras[1], ,
               "the cutscene {} needs two cameras to switch between", gameObject()->name());
    for (const auto& camera : cutsceneCameras)
        if (engine::Camera* c = camera.TryGet()) c->gameObject()->SetActive(false);
    // Index 0 becomes 1 and anything else becomes 0, so calls alternate between the first two
    // cameras even if the list is longer.
    lastCameraIndex = lastCameraIndex != 0 ? 0 : 1;
    cutsceneCameras[lastCameraIndex]->gameObject()->SetActive(true);
}

void CutsceneManager::EnablePlayerControl() {
    if (PlayerStateMachine* state = playerStateMachine.TryGet()) state->EnablePlayerAndCameraControl();
}

void CutsceneManager::StopCutscene() {
    if (disablePause) LevelControl::allowPause = true;
    if (audioSrc) audioSrc->Stop();
    // The same flags that took things away decide what is given back. With both hidePlayer and
    // disableControls set, control is enabled twice.
    if (hidePlayer) {
        EnablePlayerControl();
        if (PlayerStateMachine* state = playerStateMachine.TryGet()) state->gameObject()->SetActive(true);
    }
    if (disableControls) {
        EnablePlayerControl();
        if (engine::Transform* holder = LevelControl::guiHolder.TryGet()) holder->gameObject()->SetActive(true);
    }
    if (allowSkip) {
        if (InGameGUI* gui = LevelControl::gameGui.TryGet())
            if (engine::Transform* button = gui->skipButton.TryGet()) button->gameObject()->SetActive(false);
    }
    // A fake end returns the controls and interface but leaves the cursor, cameras, black screen
    // and music as they are, and this object stays active.
    if (!fakeCutsceneEnd) {
        engine::Cursor::SetVisible(false);
        // Tested first because TurnCamera logs an error without camera 0, and a cutscene may have
        // none.
        if (MainCamera()) TurnCamera(false);
        // Cleared at once, not faded, so stopping in the middle of a fade does not leave the game
        // dark.
        BlackScreen::SetAlpha(blackScreen.TryGet(), 0);
        if (MusicPlayer* music = LevelControl::musicPlayer.TryGet()) music->ResumeMusic(kMusicFade);
        // Destruction waits for the end of the frame, so the starter still hears of the end.
        if (destroyAtTheEnd) engine::Destroy(gameObject());
        else gameObject()->SetActive(false);
    }
    // Told last, after a fake end too, so the starter finds the controls and the player already
    // restored.
    WarnCutsceneStarter();
}

void CutsceneManager::WarnCutsceneStarter() {
    // A cutscene may have no starter, and a starter need not handle the message.
    if (engine::GameObject* starter = cutsceneStarter.TryGet())
        starter->SendMessage(msg::kCutsceneEnded, engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace korvane
