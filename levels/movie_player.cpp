/*
 * Starts the video and, in the same call, schedules the load of the menu by the video's stated
 * length. The two run side by side: the delay ends the scene, not a signal from the video.
 */
#include "levels/movie_player.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "levels/video_trigger.h"

namespace korvane {

namespace {
constexpr int kMainMenuScene = 0;
}  // namespace

KV_REGISTER(MoviePlayer) {
    t.Field("videoTrigger", &MoviePlayer::videoTrigger).Method(interface_messages::kLoadLevel, &MoviePlayer::LoadLevel);
}

void MoviePlayer::Start() {
    VideoTrigger* video = VideoTrigger::Of(videoTrigger.TryGet());
    // With nothing to show the scene goes straight back to the menu.
    KV_WARN_IF(!video, "the movie scene has no video: back to the menu");
    if (video) video->MakeAction();
    // A missing video gives a delay of zero, so both cases leave through the one delayed call.
    videoTime = video ? video->videoLength : 0.0f;
    Invoke(interface_messages::kLoadLevel, videoTime);
}

void MoviePlayer::LoadLevel() { engine::SceneManager::LoadScene(kMainMenuScene); }

}  // namespace korvane
