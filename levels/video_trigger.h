#pragma once
// Shows a pre-rendered video: its own child camera "Camera" replaces the
// player's camera for the clip's length, then the next mission step acts.
#include "core/timer.h"
#include "engine/scene/component.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "levels/mission_trigger.h"

namespace korvane {

class VideoTrigger : public MissionTrigger {
    KV_COMPONENT(VideoTrigger, MissionTrigger)
public:
    engine::Ref<engine::VideoPlayer> videoPl;
    engine::Ref<engine::GameObject> cam;        // the child "Camera"
    engine::Ref<engine::GameObject> playerCam;  // "PlayerCamera", when the scene has one
    engine::VideoClip* videoToPlay = nullptr;   // designer-set
    float videoLength = 1;                      // the clip's length, set at creation
    float debugLength = 2;                      // designer-set
    Timer playTimer;
    bool playMode = false;
    bool playAtStart = false;  // designer-set; such a video leaves the interface alone
    bool hideGui = true;       // designer-set

    void Awake() override;
    void Start() override;
    void Update() override;
    void MakeAction() override;

    // The video trigger of a mission step: the step itself, or one beside it
    // on its object; none (logged) when there is no video to show.
    static VideoTrigger* Of(MissionTrigger* step);

private:
    bool ShowsInterfaceChange() const { return !playAtStart && hideGui; }
    void SwapCameras(bool video);
};

}  // namespace korvane
