/*
 * Checks what an AudioSource reports about its playback as real time passes: the position in the
 * clip, running one-shots, delayed starts and the effective volume. A test sets the fields, calls
 * Play, PlayOneShot or Stop, advances frames of 1/8 s and reads the state back. The source also
 * records the calls it accepts, and several tests compare that record, directly or as formatted
 * text. Most expected values follow from two clip lengths, 0.5 s for the shot and 10 s for the
 * music.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_data.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using Kind = AudioCall::Kind;

class AudioSourceTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        source = Create("Speaker")->AddComponent<AudioSource>();
        shot = Resources::Load<AudioClip>("Sounds/Test/Shot");    // 0.5 s
        music = Resources::Load<AudioClip>("Sounds/Test/Music");  // 10 s
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use both
        // clips without checking them for null.
        ASSERT_TRUE(shot && music);
    }
    // Real-time frames of 1/8 s.
    void Steps(int n) { Frames(n, 0.125f); }

    // The source belongs to the game object it was added to and is not deleted here. After an
    // engine reset, a test has to create a new one.
    AudioSource* source = nullptr;
    AudioClip* shot = nullptr;
    AudioClip* music = nullptr;
};

TEST_F(AudioSourceTest, IsPlayingRunsOutWithTheClipInRealTime) {
    source->clip = shot;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Time::SetTimeScale(0.01f);  // a pause slows the game, not the sound
    Steps(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.375f);
    EXPECT_EQ(source->playingClip(), shot);
    // The fourth step reaches 0.5 s, the clip's full length: playing ends and the time goes back
    // to 0.
    Steps(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);

    source->loop = true;
    source->Play();
    // Five steps are 0.625 s, one whole pass of 0.5 s and 0.125 s of the next.
    Steps(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.125f);

    source->loop = false;
    source->pitch = 2.0f;
    source->Play();
    Steps(2);
    EXPECT_FALSE(source->isPlaying());  // twice as fast: 0.25 s
}

// A pitch change while a sound plays keeps the time already played: only the
// rest runs at the new rate, for the clip and for a one-shot alike.
TEST_F(AudioSourceTest, APitchChangeKeepsTheTimePlayed) {
    source->clip = music;
    source->Play();
    source->PlayOneShot(shot);
    // Two steps at pitch 1 play 0.25 s, and the next two at 0.5 add 0.125 s, giving 0.375. The
    // one-shot then has 0.125 s left, which takes two more steps at half speed. By then the music
    // is at 0.5, and one step at pitch 2 brings it to 0.75.
    Steps(2);
    source->pitch = 0.5f;  // between frames: counts from the last frame
    Steps(2);
    EXPECT_FLOAT_EQ(source->time(), 0.375f);
    Steps(1);
    EXPECT_EQ(source->oneShotsPlaying(), 1);  // 0.125 s of it left at half speed
    Steps(1);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    source->pitch = 2.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(source->time(), 0.75f);

    // Looping, a change keeps the place within the pass.
    source->loop = true;
    source->clip = shot;
    source->pitch = 1.0f;
    source->Play();
    // Five steps leave the loop at 0.125 within its pass. A step at pitch 2 adds 0.25, giving
    // 0.375, and the step after the NaN adds 0.25 again, which wraps 0.625 to 0.125.
    Steps(5);
    source->pitch = 2.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(source->time(), 0.375f);
    source->pitch = std::numeric_limits<float>::quiet_NaN();  // keeps the rate it had
    Steps(1);
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
}

// What has run out stays finished until it is played again, whatever the
// fields do afterwards; a sound still playing follows them.
TEST_F(AudioSourceTest, AFinishedSoundStaysFinished) {
    struct Case {
        const char* name;
        void (*change)(AudioSource&);
    };
    const Case cases[] = {
        {"loop switched on", [](AudioSource& s) { s.loop = true; }},
        {"pitch lowered", [](AudioSource& s) { s.pitch = 0.5f; }},
        {"pitch stopped", [](AudioSource& s) { s.pitch = 0.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source->loop = false;
        source->pitch = 1.0f;
        source->clip = shot;
        source->Play();
        // The shot ends after four of these five steps. Worked out afresh from the 0.625 s
        // elapsed, the changed fields would revive it: looping would put it at 0.125, and pitch
        // 0.5 at 0.3125, still inside the clip.
        Steps(5);  // nobody asks while it runs out
        c.change(*source);
        EXPECT_FALSE(source->isPlaying());
        Steps(1);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->time(), 0.0f);
    }

    // The last row left the pitch at 0, so the fields are put back before playing again.
    source->loop = false;
    source->pitch = 1.0f;
    source->Play();
    Steps(3);
    source->loop = true;  // before the end: it goes round
    // Six steps in all are 0.75 s, which is 0.25 s into the second pass.
    Steps(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(AudioSourceTest, StopCutsTheOneShotsToo) {
    source->clip = music;
    source->Play();
    source->PlayOneShot(shot, 0.5f);
    source->PlayOneShot(music);
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    Steps(4);
    EXPECT_EQ(source->oneShotsPlaying(), 1);  // the short one has ended by itself
    source->Stop();
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    EXPECT_FALSE(source->isPlaying());

    // Play, two one-shots and Stop make four entries. The one-shot that ran out by itself adds
    // none. The size is asserted before the entries are indexed.
    ASSERT_EQ(source->calls().size(), 4u);
    EXPECT_EQ(source->calls()[1].kind, Kind::PlayOneShot);
    EXPECT_EQ(source->calls()[1].clip, "Shot");
    EXPECT_FLOAT_EQ(source->calls()[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(source->calls()[2].volume, 1.0f);
    EXPECT_EQ(source->calls()[3].kind, Kind::Stop);
    EXPECT_EQ(source->calls()[3].clip, "Music");
}

TEST_F(AudioSourceTest, DelayedPlayCountsSamplesAt44100) {
    source->clip = music;
    // Two frames go by first, so the record has a time and frame other than zero to show: 0.250
    // and frame 2.
    Steps(2);
    source->Play(88200);  // the minigun's spin-up: 2 s
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isWaitingToPlay());
    // 88200 samples at 44100 a second are 2 s, or 16 steps. After 15 the source still waits. The
    // 16th starts the clip at time 0, and only the step after that moves it on.
    Steps(15);
    EXPECT_FALSE(source->isPlaying());
    Steps(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->isWaitingToPlay());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(source->time(), 0.125f);

    ASSERT_EQ(source->calls().size(), 1u);
    const AudioCall& call = source->calls()[0];
    EXPECT_EQ(call.kind, Kind::PlayDelayed);
    EXPECT_EQ(call.delaySamples, 88200u);
    EXPECT_EQ(call.frame, 2);
    EXPECT_EQ(FormatAudioCall(call), "0.250 (frame 2) PlayDelayed Music volume 1.00 after 88200 samples (2.000 s)");

    source->Stop();  // a pending start is cancelled too
    source->Play(44100);
    source->Stop();
    // Ten steps are 1.25 s, past the 1 s delay, so a start that had survived Stop would show by
    // now.
    Steps(10);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeMuteAndTheRecordAsPrinted) {
    source->volume = 0.3f;
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.3f);
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.15f);
    // A listener volume above 1 is held at 1. Setting it to 0.25 further down makes the return to
    // 1 on reset visible.
    AudioListener::SetVolume(7.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    source->mute = true;
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.0f);
    AudioListener::SetVolume(0.25f);
    Engine::Get().Reset();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);

    source = Create("Level music")->AddComponent<AudioSource>();
    source->clip = music;
    source->loop = true;
    source->volume = 0.3f;
    source->Play();
    Steps(1);
    source->PlayOneShot(shot, 0.5f);
    source->Stop();
    // A one-shot is recorded with the volume passed to it, 0.50, not multiplied by the source's
    // 0.3. The loop mark appears on the Play line alone, and Stop shows no volume.
    EXPECT_EQ(FormatAudioCalls(*source),
              "Level music: 0.000 (frame 0) Play Music volume 0.30 loop\n"
              "Level music: 0.125 (frame 1) PlayOneShot Shot volume 0.50\n"
              "Level music: 0.125 (frame 1) Stop Music\n");
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnAnInactiveObject) {
    source->Play();
    source->PlayOneShot(nullptr);
    // Calls refused for want of a clip leave a warning but no entry in the record.
    EXPECT_TRUE(source->calls().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no clip to play"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayOneShot on Speaker was called without a clip"));

    source->clip = music;
    source->Play();
    source->PlayOneShot(shot);
    source->gameObject()->SetActive(false);  // deactivating silences it
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not play on the disabled audio source of Speaker"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(AudioSourceTest, SceneDataWithPlayOnAwakeAndAnInlineClip) {
    auto prefab = Template::FromJson(nlohmann::json::parse(R"({
        "name": "Socket",
        "active": false,
        "components": [{"type": "AudioSource", "fields": {
            "clip": {"name": "Hum", "length": 3}, "loop": true, "volume": 0.8, "playOnAwake": true}}]
    })"));
    GameObject* socket = Instantiate(prefab.get(), Vector3(0), kIdentity);
    auto* hum = socket->GetComponent<AudioSource>();
    ASSERT_NE(hum, nullptr);
    ASSERT_NE(hum->clip, nullptr);
    EXPECT_EQ(hum->clip->name(), "Hum");
    EXPECT_FLOAT_EQ(hum->clip->length(), 3.0f);
    EXPECT_FALSE(hum->isPlaying());
    // No frame runs before the next check, so playOnAwake has to act during activation itself.
    // While the copy was inactive it stayed silent.
    socket->SetActive(true);
    EXPECT_TRUE(hum->isPlaying());
    ASSERT_EQ(hum->calls().size(), 1u);
    EXPECT_TRUE(hum->calls()[0].loop);
    EXPECT_FLOAT_EQ(hum->calls()[0].volume, 0.8f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
}

TEST_F(AudioSourceTest, TheRecordKeepsTheLatestCalls) {
    source->clip = shot;
    // Ten calls more than the record can hold: calls() stops growing at kMaxRecorded, while
    // callCount() goes on counting every one.
    for (std::size_t i = 0; i < AudioSource::kMaxRecorded + 10; ++i) source->PlayOneShot(shot);
    EXPECT_EQ(source->calls().size(), AudioSource::kMaxRecorded);
    EXPECT_EQ(source->callCount(), AudioSource::kMaxRecorded + 10);
}

}  // namespace
