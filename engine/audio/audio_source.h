#pragma once
// A sound source without a device: it records every call made on it and works
// out from the clip lengths what is audible now. Sound runs on real time, as a
// device plays it: pause and bullet time slow the game, not the sounds.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

// One call on a source, as recorded.
struct AudioCall {
    enum class Kind {
        Play,            // its own clip from the start
        PlayDelayed,     // its own clip after `delaySamples` at 44,100 per second
        PlayOneShot,     // `clip` once at `volume` (a scale of the source's volume)
        Stop,            // everything it plays, one-shots included
        VideoTrack,      // a video's sound track routed here started
        VideoTrackStop,  // ... and stopped
    };
    Kind kind = Kind::Play;
    int64_t frame = 0;      // Time::frameCount() of the call
    float time = 0;         // game time of the call
    std::string clip;       // the clip's name; empty when none
    float volume = 1;       // the source's volume (a one-shot: its volume scale)
    uint64_t delaySamples = 0;
    bool loop = false;
};

const char* AudioCallKindName(AudioCall::Kind kind);

class AudioSource : public Component {
    KV_COMPONENT(AudioSource, Component)
public:
    // Designer-set.
    AudioClip* clip = nullptr;
    float volume = 1;    // 0..1
    float pitch = 1;     // playback rate
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  // plays its clip whenever the object becomes active

    // Plays its own clip from the start (again, when it already plays).
    void Play();
    // The same after `delaySamples` samples at the reference rate of 44,100 per second.
    void Play(uint64_t delaySamples);
    // Plays a clip once over whatever plays; several may overlap.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Stops its own clip, a delayed start and every one-shot.
    void Stop();

    // Its own clip is audible now (not during the delay of a delayed start).
    bool isPlaying() const;
    // A delayed start is pending.
    bool isWaitingToPlay() const;
    // Seconds into its own clip; 0 when it does not play.
    float time() const;
    // The clip its last Play started (its `clip` may have changed since).
    AudioClip* playingClip() const { return playing_ ? playingClip_ : nullptr; }
    // One-shots still sounding.
    int oneShotsPlaying() const;
    // What a listener hears it at: its volume, muted or not, times the listener volume.
    float effectiveVolume() const;

    // Every call, oldest first (the latest kMaxRecorded are kept).
    const std::deque<AudioCall>& calls() const { return calls_; }
    uint64_t callCount() const { return callCount_; }
    void ClearCalls() { calls_.clear(); }
    static constexpr std::size_t kMaxRecorded = 4096;

    // A video player's sound track routed to this source (engine/video).
    void RecordVideoTrack(const std::string& videoName, bool started);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        double endsAt;
    };
    void Record(AudioCall::Kind kind, const AudioClip* c, float vol, uint64_t delay = 0);
    bool CanPlay(const char* what);
    double Rate() const;
    void Prune() const;

    AudioClip* playingClip_ = nullptr;
    bool playing_ = false;
    double startsAt_ = 0;  // real time
    mutable std::vector<OneShot> oneShots_;
    std::deque<AudioCall> calls_;
    uint64_t callCount_ = 0;
};

// "12.350 (frame 741) PlayOneShot Reload volume 0.50".
std::string FormatAudioCall(const AudioCall& call);
// Every recorded call of the source, one line each, led by the object's name.
std::string FormatAudioCalls(const AudioSource& source);

}  // namespace engine
