/*
 * Steps the engine in frames of a quarter second and checks a video player and the full-screen
 * movie before and after the frame on which each should end. The fixture puts a player and a sound
 * source on one object, and its end listener writes the game time of each end into a list that the
 * tests read. The player is measured in game time, so the time scale stretches it, while the movie
 * is measured in real time. Each Play must come before the steps that are counted from it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/resources/resources.h"
#include "engine/video/full_screen_movie.h"
#include "engine/video/video_player.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class VideoPlayerTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = Create("VideoTrigger");
        player = go->AddComponent<VideoPlayer>();
        sound = go->AddComponent<AudioSource>();
        player->clip = Resources::Load<VideoClip>("Video/Test/Intro");  // 3 s
        ASSERT_NE(player->clip, nullptr);
        // The check inside the listener requires the player to read as stopped already when the
        // event is sent.
        player->AddEndListener([this](VideoPlayer& p) {
            ended.push_back(Time::time());
            EXPECT_FALSE(p.isPlaying());
        });
    }
    // A quarter is exact in a float, so summed frames carry no rounding error: 12 of them are
    // exactly 3 s.
    void Steps(int n) { Frames(n, 0.25f); }

    VideoPlayer* player = nullptr;
    AudioSource* sound = nullptr;
    std::vector<float> ended;
};

TEST_F(VideoPlayerTest, EndEventAfterItsLengthOnGameTime) {
    struct Case {
        float timeScale;
        int framesBefore;  // real frames of 0.25 s while it still plays
    };
    // At scale 1, 11 frames make 2.75 s and the 12th reaches 3 s. At scale 0.5 a frame adds 0.125
    // s, so 23 frames make 2.875 s and the 24th ends the clip.
    for (const Case c : {Case{1.0f, 11}, Case{0.5f, 23}}) {
        SCOPED_TRACE(c.timeScale);
        ended.clear();
        Time::SetTimeScale(c.timeScale);
        // Game time runs on from one case to the next, so each case measures from its own start.
        const float start = Time::time();
        player->Play();
        Steps(c.framesBefore);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_TRUE(ended.empty());
        EXPECT_FLOAT_EQ(player->time(), Time::time() - start);
        Steps(1);
        EXPECT_FALSE(player->isPlaying());
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_FLOAT_EQ(ended[0] - start, 3.0f);  // three seconds of game time
        // Further frames would show a clip that loops or reports its end twice.
        Steps(8);
        EXPECT_EQ(ended.size(), 1u);
    }
    // Clearing the list does not touch the player's own count, which covers both cases.
    EXPECT_EQ(player->timesEnded(), 2);
}

TEST_F(VideoPlayerTest, PlayWhilePlayingAndStop) {
    player->Play();
    Steps(4);
    player->Play();  // no restart
    EXPECT_FLOAT_EQ(player->time(), 1.0f);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->time(), 0.0f);
    // Five seconds, longer than the whole clip.
    Steps(20);
    EXPECT_TRUE(ended.empty());  // a stopped video does not end
}

TEST_F(VideoPlayerTest, SoundTrackGoesToTheRoutedSource) {
    EXPECT_EQ(player->GetTargetAudioSource(0), nullptr);
    player->SetTargetAudioSource(0, sound);
    EXPECT_EQ(player->GetTargetAudioSource(0), sound);
    // Routing track 0 leaves the other track numbers without a source.
    EXPECT_EQ(player->GetTargetAudioSource(3), nullptr);
    player->Play();
    Steps(12);
    ASSERT_EQ(sound->calls().size(), 2u);
    EXPECT_EQ(sound->calls()[0].kind, AudioCall::Kind::VideoTrack);
    EXPECT_EQ(sound->calls()[0].clip, "Intro");
    EXPECT_EQ(sound->calls()[1].kind, AudioCall::Kind::VideoTrackStop);
    EXPECT_FLOAT_EQ(sound->calls()[1].time, 3.0f);
}

TEST_F(VideoPlayerTest, WithoutAClipOrOnAnInactiveObjectNothingPlays) {
    player->clip = nullptr;
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->length(), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The video player of VideoTrigger has no clip to play"));

    player->clip = Resources::Add<VideoClip>("Video/Blank", VideoClip::Make("Blank", 0.0f));
    player->Play();
    // The blank clip's end is the one that the count of 1 further down still refers to.
    Steps(1);  // an empty clip ends on the first frame
    EXPECT_EQ(ended.size(), 1u);

    player->clip = Resources::Load<VideoClip>("Video/Test/Intro");
    player->Play();
    // Switching the object off stops playback without an end event, so the count stays at 1.
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    Steps(20);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(VideoPlayerTest, FullScreenMovieIsRecordedAndLastsItsLengthInRealTime) {
    Time::SetTimeScale(0.01f);
    Steps(2);
    FullScreenMovie::Play("StartCutscene.mp4", Colors::black, MovieControlMode::Hidden, MovieScalingMode::AspectFit);
    ASSERT_EQ(FullScreenMovie::requests().size(), 1u);
    const MovieRequest& r = FullScreenMovie::requests()[0];
    EXPECT_EQ(r.file, "StartCutscene.mp4");
    EXPECT_EQ(r.controls, MovieControlMode::Hidden);
    EXPECT_EQ(r.scaling, MovieScalingMode::AspectFit);
    EXPECT_EQ(r.background, Colors::black);
    EXPECT_FLOAT_EQ(r.length, 12.0f);
    EXPECT_TRUE(FullScreenMovie::IsPlaying());
    // 47 frames are 11.75 s of real time and the 48th completes 12 s. In game time, at scale 0.01,
    // they would come to only 0.12 s.
    Steps(47);
    EXPECT_TRUE(FullScreenMovie::IsPlaying());
    Steps(1);
    EXPECT_FALSE(FullScreenMovie::IsPlaying());
    EXPECT_NE(FormatMovieRequest(r).find("full-screen movie StartCutscene.mp4 (12.00 s)"), std::string::npos);

    // No metadata: recorded, over at once. A name that leaves the resource root is refused.
    FullScreenMovie::Play("Unknown.mp4");
    FullScreenMovie::Play("../../etc/passwd");
    // Even the refused name is recorded as a request, after the cutscene and the unknown file.
    EXPECT_EQ(FullScreenMovie::requests().size(), 3u);
    EXPECT_FALSE(FullScreenMovie::IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Full-screen movie Unknown.mp4 has no metadata"));
    EXPECT_GE(log.Count(LogLevel::Error), 1u);

    Engine::Get().Reset();
    EXPECT_TRUE(FullScreenMovie::requests().empty());
}

}  // namespace
