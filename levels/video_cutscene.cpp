/*
 * Runs a story sequence around a video as a chain of timed steps. StartAction or OnTriggerEnter
 * locks the player in an action and darkens the screen, PlayMovie starts the video with its timer,
 * and Update polls that timer until EndPlayingMovie moves the player and schedules the clean-up.
 * The delayed steps are asked for by message name through Invoke, so those names must match the
 * registration. One shared fade state serves both directions and advances only while Update runs.
 */
#include "levels/video_cutscene.h"

#include "core/level_control.h"
#include "core/scene_params.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/field_codec.h"
#include "engine/storage/key_value_store.h"
#include "interface/in_game_gui.h"
#include "levels/black_screen.h"
#include "levels/cutscene_helper.h"
#include "levels/video_trigger.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"

namespace korvane {

namespace msg = cutscene_messages;

namespace {
// The same number means "no level" in loadLevel, which is why going to the menu needs the separate
// loadToMenu flag.
constexpr int kMainMenuScene = 0;
}  // namespace

KV_REGISTER(VideoCutscene) {
    t.Field("actionAnimation", &VideoCutscene::actionAnimation)
        .Field("cutsceneName", &VideoCutscene::cutsceneName)
        .Field("loadLevel", &VideoCutscene::loadLevel)
        .Field("loadToMenu", &VideoCutscene::loadToMenu)
        .Field("playInstantly", &VideoCutscene::playInstantly)
        .Field("isTrigger", &VideoCutscene::isTrigger)
        .Field("newPos", &VideoCutscene::newPos)
        .Field("toActivate", &VideoCutscene::toActivate)
        .Field("toDeactivate", &VideoCutscene::toDeactivate)
        .Field("videoTrigger", &VideoCutscene::videoTrigger)
        .Field("videoTime", &VideoCutscene::videoTime)
        .Field("destroyEnemies", &VideoCutscene::destroyEnemies)
        .Method(kStartAction, &VideoCutscene::StartAction)
        .Method(msg::kPlayMovie, &VideoCutscene::PlayMovie)
        .Method(msg::kFadeOutCompletely, &VideoCutscene::FadeOutCompletely)
        .Method(msg::kDeact, &VideoCutscene::Deact);
}

void VideoCutscene::Awake() {
    blackScreen = BlackScreen::Find();
    fade.fadeTimer = Timer();
    videoTimer = Timer();
}

void VideoCutscene::Start() { levelControl = CutsceneHelper::FindLevelControl(); }

// The action lock, the fade and the delay before PlayMovie share the clip's length: a 2.5 s clip
// has the screen black just as the movie step comes due. Without a clip the length is 0.
void VideoCutscene::StartAction(engine::Transform* owner) {
    LevelControl::allowPause = false;
    if (engine::GameObject* player = LevelControl::player.TryGet()) playerTransform = player->transform();
    const float length = actionAnimation ? actionAnimation->length() : 0.0f;
    if (PlayerStateMachine* state = LevelControl::playerStateMachine.TryGet()) {
        // The owner is optional; without one the action still runs, but the player isn't turned
        // towards this object.
        state->ExternalAction(actionAnimation, length, kActionFade, gameObject(), true);
        if (owner)
            state->RotateToOverTime(engine::LookRotation(transform()->position() - owner->position()), kTurnTime);
    }
    ScreenFadeIn(length);
    Invoke(msg::kPlayMovie, length);
    actionStarted = true;
}

void VideoCutscene::OnTriggerEnter(engine::Collider* other) {
    // Any body at all: the sequence keeps the game from pausing from here on.
    LevelControl::allowPause = false;
    if (other->gameObject()->layer() != kPlayerLayer || !isTrigger) return;
    // This path uses a fixed second rather than the clip's length, the same second as the fade and
    // the delayed PlayMovie below.
    if (PlayerStateMachine* state = LevelControl::playerStateMachine.TryGet())
        state->ExternalAction(actionAnimation, kTriggerActionTime, kActionFade, gameObject(), true);
    // The collider may sit on a child, and PlacePlayer has to move the whole hierarchy, so the
    // root is kept.
    playerTransform = other->transform()->root();
    if (playInstantly) {
        PlayMovie();
    } else {
        ScreenFadeIn(kTriggerActionTime);
        Invoke(msg::kPlayMovie, kTriggerActionTime);
    }
}

void VideoCutscene::PlayMovie() {
    LevelControl::allowPause = false;
    if (LevelControl* level = levelControl.TryGet(); level && destroyEnemies) level->DestroyAllEnemies();
    VideoTrigger* video = VideoTrigger::Of(videoTrigger.TryGet());
    if (video) {
        // Overwrites the designer's value, so this timer and the trigger's own run for the same
        // length.
        videoTime = video->videoLength;
    } else {
        // Without a video the sequence would hold the player for ever: it ends as an empty one.
        engine::Log::Error(fmt::format("the video cutscene {} has no video to show", gameObject()->name()));
        videoTime = 0;
    }
    videoTimer.Reset();
    videoIsPlaying = true;
    if (video) {
        // MakeAction must run while hideGui still has its old value, since it reads the flag to
        // hide the interface. Clearing it afterwards only stops the trigger from showing the
        // interface when its clip ends.
        video->MakeAction();
        // The sequence gives the interface back itself when play goes on.
        if (ReturnsToPlay()) video->hideGui = false;
    }
    ScreenFadeOut(kVideoReveal);
}

// The playback check comes first, so a fade begun by EndPlayingMovie can take its first step in
// the same frame.
void VideoCutscene::Update() {
    if (videoIsPlaying) CheckVideoPlayback();
    if (fade.updateFading) FadingScreen();
}

void VideoCutscene::CheckVideoPlayback() {
    LevelControl::allowPause = false;
    if (!(videoTimer.Seconds() > videoTime)) return;
    // The screen goes black before the player is moved, so the jump to the new spot is covered.
    ScreenFadeInInstantly();
    EndPlayingMovie();
}

void VideoCutscene::ScreenFadeInInstantly() { BlackScreen::SetAlpha(blackScreen.TryGet(), 1); }

// Without a known player or a marker the player stays where they are. Only the heading is taken
// from the marker: a player at angles (10, 40, 0) with a marker at (5, 90, 0) ends at (10, 90, 0).
void VideoCutscene::PlacePlayer() {
    engine::Transform* player = playerTransform.TryGet();
    engine::GameObject* marker = newPos.TryGet();
    if (!player || !marker) return;
    player->SetPosition(marker->transform()->position());
    const engine::Vector3 own = player->eulerAngles();
    player->SetEulerAngles({own.x, marker->transform()->eulerAngles().y, own.z});
    // The camera keeps its own rotation, so it is set separately. The player has already been
    // moved if this lookup fails.
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    LevelControl* level = gui ? gui->levelControl.TryGet() : nullptr;
    MotorMotionInput* motion = level ? level->motionInput.TryGet() : nullptr;
    KV_FAIL_IF(!motion, , "no motion input to turn the camera with the player");
    motion->SetCameraRotation(player->rotation());
}

void VideoCutscene::EndPlayingMovie() {
    // Cleared first, so Update can't end the movie twice and CheckVideoPlayback stops forcing
    // allowPause to false before EndMovieAction sets it to true.
    videoIsPlaying = false;
    PlacePlayer();
    // ReturnsToPlay also counts the main menu. When only a level is to be loaded no fade starts,
    // and the black stays until FadeOutCompletely clears it.
    if (ReturnsToPlay()) ScreenFadeOut(kBackToPlay);
    Invoke(msg::kFadeOutCompletely, kBackToPlay);
    Invoke(msg::kDeact, kBackToPlay);
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->CloseMenu();
    EndMovieAction();
}

void VideoCutscene::EndMovieAction() {
    LevelControl::allowPause = true;
    actionStarted = false;
    engine::Log::Message("action is ended");
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    KV_WARN_IF(!gui && (loadLevel != 0 || loadToMenu), "no interface to load the next scene through");
    if (loadLevel != 0) {
        engine::Prefs::SetInt(SceneParams::kDryStartKey, 1);
        if (gui) gui->LoadNextLevel(loadLevel);
    }
    if (loadToMenu && gui) gui->LoadNextLevel(kMainMenuScene);
    if (PlayerStateMachine* state = LevelControl::playerStateMachine.TryGet()) state->EndExternalAction(true);
    // This object stays active until the delayed Deact; with the collider off, walking in again
    // during that time can't restart the sequence.
    if (engine::Collider* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    PostCutsceneActions();
}

// Activation comes first, so an object in both lists ends up inactive.
void VideoCutscene::PostCutsceneActions() {
    CutsceneHelper::SetActive(toActivate, true);
    CutsceneHelper::SetActive(toDeactivate, false);
}

// Held back for as long as the fade lasts, because this object's Update is what steps the fade.
void VideoCutscene::Deact() { gameObject()->SetActive(false); }

// Sets the final value outright, wherever the stepped fade has got to.
void VideoCutscene::FadeOutCompletely() { BlackScreen::SetAlpha(blackScreen.TryGet(), 0); }

// "In" refers to the black itself: this darkens the view, and ScreenFadeOut reveals it.
void VideoCutscene::ScreenFadeIn(float time) { fade.FadeIn(blackScreen.TryGet(), time); }

void VideoCutscene::ScreenFadeOut(float time) { fade.FadeOut(time); }

void VideoCutscene::FadingScreen() { fade.Step(blackScreen.TryGet()); }

}  // namespace korvane
