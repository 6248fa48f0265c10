// Mission steps and the video trigger: a video swaps the player's camera for
// its own for the clip's length and then makes the next step act.
#include <string>

#include "engine/video/video_player.h"
#include "levels/cutscene_fixture.h"
#include "levels/mission_trigger.h"
#include "levels/video_trigger.h"

namespace {

using engine::GameObject;
using korvane::LevelControl;
using korvane::VideoTrigger;
using nlohmann::json;

// A step that counts what it is asked to do.
class CountingStep : public korvane::MissionTrigger {
    KV_COMPONENT(CountingStep, korvane::MissionTrigger)
public:
    int made = 0, cancelled = 0, prepared = 0;
    void MakeAction() override { ++made; }
    void CancelAction() override { ++cancelled; }
    void PreAction() override { ++prepared; }
};
KV_REGISTER(CountingStep) {}

class MissionTriggerTest : public kvtest::CutsceneTest {
protected:
    // "Screen" with a video of `length` s (none when negative), its own
    // camera and a counting step after it.
    VideoTrigger* Build(float length, const json& fields = json::object()) {
        json video = {{"type", "VideoTrigger"}, {"fields", fields}};
        video["fields"]["nextMissionTrigger"] = {{"ref", "next"}};
        if (length >= 0) video["fields"]["videoToPlay"] = {{"name", "Intro"}, {"length", length}};
        json screen = {{"name", "Screen"},
                       {"components", {{{"type", "VideoPlayer"}}, {{"type", "AudioSource"}}, video}},
                       {"children", {CameraObject("Camera", "screenCam")}}};
        json next = {{"name", "Next"}, {"components", {{{"type", "CountingStep"}, {"id", "next"}}}}};
        LoadCutsceneLevel(json::array({screen, next}));
        PastLevelStart();
        return Object("Screen")->GetComponent<VideoTrigger>();
    }
    static CountingStep* Next() { return Object("Next")->GetComponent<CountingStep>(); }
    static bool VideoCameraOn() { return GameObject::Find("/Screen/Camera")->activeSelf(); }
};

TEST_F(MissionTriggerTest, AVideoShowsForItsLengthThenTheNextStepActs) {
    VideoTrigger* video = Build(3);
    EXPECT_FLOAT_EQ(video->videoLength, 3);
    auto* player = video->videoPl.get();
    EXPECT_EQ(player->GetTargetAudioSource(0), Object("Screen")->GetComponent<engine::AudioSource>());

    video->MakeAction();
    Frames(1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(VideoCameraOn());
    EXPECT_FALSE(PlayerCameraOn());
    EXPECT_FALSE(HudShown());
    Seconds(2.9f);
    EXPECT_EQ(Next()->made, 0);

    Seconds(0.2f);
    EXPECT_FALSE(video->playMode);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(VideoCameraOn());
    EXPECT_TRUE(PlayerCameraOn());
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(Next()->made, 1);

    // It can be made to act again; the other chain calls reach the next step only.
    video->MakeAction();
    EXPECT_TRUE(video->playMode);
    video->CancelMissionTrigger();
    video->RunPreAction();
    EXPECT_EQ(Next()->cancelled, 1);
    EXPECT_EQ(Next()->prepared, 1);
}

TEST_F(MissionTriggerTest, WithoutAClipTheVideoEndsAtItsFirstFrame) {
    VideoTrigger* video = Build(-1);
    EXPECT_FLOAT_EQ(video->videoLength, 0);
    video->MakeAction();
    Frames(2);
    EXPECT_FALSE(video->playMode);
    EXPECT_EQ(Next()->made, 1);
}

TEST_F(MissionTriggerTest, AVideoPlayedAtTheStartLeavesTheInterfaceAlone) {
    Build(5, {{"playAtStart", true}});
    VideoTrigger* video = Object("Screen")->GetComponent<VideoTrigger>();
    EXPECT_TRUE(video->playMode) << "it began with the level";
    EXPECT_TRUE(HudShown());
    Seconds(3.0f);
    EXPECT_EQ(Next()->made, 1);
    EXPECT_TRUE(HudShown());
}

}  // namespace
