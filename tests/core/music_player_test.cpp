/*
 * Puts the music player on a scene object with an audio source and checks volume, fades and clip
 * switches against simulated time. The fixture builds the object, hands two clips to the static
 * LoadMusic and starts playback. A test then calls the player, moves the clock on with Seconds or
 * Frames, and reads back the source's volume, playing clip and recorded calls.
 */
#include <memory>

#include "core/music_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/storage/key_value_store.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::MusicPlayer;

class MusicPlayerTest : public kvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        level = AudioClip::Make("Level", 120);
        action = AudioClip::Make("Action", 60);
    }
    // Points source at the new object's component, so after a second call in one test the checks
    // read the new player. The clips stay owned by the fixture and are handed out as raw pointers.
    MusicPlayer* MakePlayer() {
        GameObject* go = Create("Music");
        source = go->AddComponent<AudioSource>();
        source->clip = level.get();
        source->loop = true;
        auto* music = go->AddComponent<MusicPlayer>();
        MusicPlayer::LoadMusic(level.get(), action.get());
        source->Play();
        return music;
    }
    int PlaysOf(const AudioClip& clip) const {
        int n = 0;
        for (const AudioCall& c : source->calls()) n += c.kind == AudioCall::Kind::Play && c.clip == clip.name();
        return n;
    }

    std::unique_ptr<AudioClip> level, action;
    AudioSource* source = nullptr;
};

TEST_F(MusicPlayerTest, TheVolumeIsTheStoredSettingAndANewOneIsStored) {
    MusicPlayer* music = MakePlayer();
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    EXPECT_FLOAT_EQ(music->maximumVolume, 0.3f);
    music->SetNewVolume(0.45f);
    EXPECT_FLOAT_EQ(source->volume, 0.45f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume", -1), 0.45f);

    // The setting is written after the reset and before the second player exists, since the player
    // must have picked it up by the time MakePlayer returns.
    Engine::Get().Reset();
    Prefs::SetFloat("MusicVolume", 0.6f);
    MakePlayer();
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
}

TEST_F(MusicPlayerTest, AFadeEndsAFrameShortOfItsTargetAndGoesIdle) {
    MusicPlayer* music = MakePlayer();
    music->StopMusic(2);
    Seconds(1);
    // Halfway through a 2 s fade from 0.3, so 0.15.
    EXPECT_NEAR(source->volume, 0.15f, 0.005f);
    Seconds(1.2f);
    EXPECT_EQ(music->currentAction, &MusicPlayer::Wait);
    const float last = source->volume;
    EXPECT_GT(last, 0.0f);
    // At 60 frames a second one frame of this fade is 0.3 / 120 = 0.0025, so stopping a frame
    // short leaves a small volume above zero.
    EXPECT_LT(last, 0.005f);
    Seconds(1);
    EXPECT_EQ(source->volume, last);
}

TEST_F(MusicPlayerTest, ANewFadeStartsFromTheVolumeReachedAndFollowsANewSetting) {
    MusicPlayer* music = MakePlayer();
    music->StopMusic(2);
    Seconds(1);
    const float reached = source->volume;
    music->ResumeMusic(2);
    EXPECT_EQ(music->currentAction, &MusicPlayer::PanVolumeUp);
    Frames(1);
    EXPECT_NEAR(source->volume, reached, 0.005f);
    // The slider moves mid-fade: the fade keeps its start and aims at the new level.
    music->SetNewVolume(0.6f);
    Seconds(1);
    // With reached near 0.15, half of the 2 s fade gives 0.15 + 0.45 * 0.5 = 0.375.
    EXPECT_NEAR(source->volume, reached + (0.6f - reached) * 0.5f, 0.01f);
    Seconds(1.2f);
    EXPECT_EQ(music->currentAction, &MusicPlayer::Wait);
    EXPECT_LT(source->volume, 0.6f);
    EXPECT_GT(source->volume, 0.59f);
}

TEST_F(MusicPlayerTest, TheActionClipStartsAfterASecondsFadeAndTheLevelClipComesBack) {
    MusicPlayer* music = MakePlayer();
    music->StartActionMusic();
    Seconds(0.5f);
    EXPECT_NEAR(source->volume, 0.15f, 0.01f);
    EXPECT_EQ(source->playingClip(), level.get());
    Seconds(0.55f);
    EXPECT_EQ(source->playingClip(), action.get());
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    EXPECT_NEAR(source->calls().back().time, 1.0f, 0.02f);

    music->StopActionMusic();
    Seconds(1.05f);
    EXPECT_EQ(source->playingClip(), level.get());
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    // The level clip restarts from its beginning: the switch came at 1 s of the 1.05 s waited, so
    // it has played for about 0.05 s.
    EXPECT_LT(source->time(), 0.1f);

    // Two starts before the first switch: both pending switches happen.
    music->StartActionMusic();
    Frames(1);
    music->StartActionMusic();
    Seconds(1.1f);
    // One play from the first part of the test and two from the overlapping starts.
    EXPECT_EQ(PlaysOf(*action), 3);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u) << log.Dump();
}

TEST_F(MusicPlayerTest, WithoutASourceEveryOperationIsLoggedAndSkipped) {
    auto* music = Create("Music")->AddComponent<MusicPlayer>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the music player on Music has no audio source")) << log.Dump();
    music->StartActionMusic();
    // Waits past the one-second fade, so that a switch still pending would also have to cope with
    // the absent source.
    Seconds(1.1f);
    music->SetNewVolume(0.5f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume", -1), 0.5f);
    EXPECT_GE(log.Count(LogLevel::Error), 3u);
}

}  // namespace
