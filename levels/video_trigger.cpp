/*
 * Shows a video through its own camera in place of the player's and passes control to the next
 * mission step when the time is up. Awake collects the parts and the clip's length, MakeAction
 * starts playback, and Update ends it by its own timer instead of asking the video player.
 * playMode is true only between those two points.
 */
#include "levels/video_trigger.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "interface/in_game_gui.h"

namespace korvane {

KV_REGISTER(VideoTrigger) {
    t.Field("videoToPlay", &VideoTrigger::videoToPlay)
        .Field("debugLength", &VideoTrigger::debugLength)
        .Field("playAtStart", &VideoTrigger::playAtStart)
        .Field("hideGui", &VideoTrigger::hideGui);
}

// A null step returns quietly; only a step without any video is logged.
VideoTrigger* VideoTrigger::Of(MissionTrigger* step) {
    if (!step) return nullptr;
    auto* video = dynamic_cast<VideoTrigger*>(step);
    if (!video) video = step->GetComponent<VideoTrigger>();
    KV_WARN_IF(!video, "the mission step on {} shows no video", step->gameObject()->name());
    return video;
}

void VideoTrigger::Awake() {
    videoPl = GetComponent<engine::VideoPlayer>();
    engine::Transform* child = transform()->Find("Camera");
    cam = child ? child->gameObject() : nullptr;
    playerCam = engine::GameObject::Find("PlayerCamera");
    KV_WARN_IF(!videoPl, "the video trigger {} has no video player: nothing shows", gameObject()->name());
    KV_WARN_IF(!cam, "the video trigger {} has no child Camera", gameObject()->name());
    // With no clip the length is 0, so playback ends at the first Update whose timer reads above
    // zero, and the mission chain still moves on.
    videoLength = videoToPlay ? videoToPlay->length() : 0.0f;
    if (engine::VideoPlayer* player = videoPl.TryGet()) {
        if (videoToPlay) player->clip = videoToPlay;
        player->SetTargetAudioSource(0, GetComponent<engine::AudioSource>());
    }
    playTimer = Timer();
}

void VideoTrigger::Start() {
    if (playAtStart) MakeAction();
}

void VideoTrigger::SwapCameras(bool video) {
    if (engine::GameObject* own = cam.TryGet()) own->SetActive(video);
    if (engine::GameObject* player = playerCam.TryGet()) player->SetActive(!video);
}

void VideoTrigger::MakeAction() {
    playTimer.Reset();
    if (engine::VideoPlayer* player = videoPl.TryGet()) player->Play();
    SwapCameras(true);
    playMode = true;
    if (ShowsInterfaceChange()) InGameGUI::HideGui(true);
}

void VideoTrigger::Update() {
    if (!playMode || !(playTimer.Seconds() > videoLength)) return;
    // Cleared before the next step runs, so a chain that leads back to this trigger can start it
    // afresh.
    playMode = false;
    SwapCameras(false);
    if (engine::VideoPlayer* player = videoPl.TryGet()) player->Stop();
    if (ShowsInterfaceChange()) InGameGUI::HideGui(false);
    RunNextMissionTrigger();
}

}  // namespace korvane
