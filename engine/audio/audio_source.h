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
#include "engine/scene/engine.h"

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
    int64_t frame = 0;  // Time::frameCount() of the call
    float time = 0;     // game time of the call
    std::string clip;   // the clip's name; empty when none
    float volume = 1;   // the source's volume (a one-shot: its volume scale)
    uint64_t delaySamples = 0;
    bool loop = false;
};

const char* AudioCallKindName(AudioCall::Kind kind);

class AudioSource : public Component {
    KV_COMPONENT(AudioSource, Component)
public:
    // Designer-set.
    AudioClip* clip = nullptr;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate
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
    // The clip its last Play started, until it is stopped (its `clip` may have changed since).
    AudioClip* playingClip() const { return playingClip_; }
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

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    // Where a clip stands: `played` clip seconds at real time `from`, moving on
    // at the source's rate. Rebased when the rate changes, so the time already
    // played stays and only the rest runs at the new pitch.
    struct Playhead {
        double from = 0;
        double played = 0;
        double length = 0;
        double At(double now, double rate) const { return now > from ? played + (now - from) * rate : played; }
        void Rebase(double at, double rate);
    };
    void Record(AudioCall::Kind kind, const AudioClip* c, float vol, uint64_t delay = 0);
    bool CanPlay(const char* what);
    void BeginPlaying(double startsAt);
    // Brings the playheads to now. `pitch` and `loop` are plain fields: a
    // change found here is dated to the last look (the start of the frame it
    // was made in, as the audio system looks once every frame), and what had
    // run out by then stays finished.
    void Catch() const;

    AudioClip* playingClip_ = nullptr;
    mutable bool playing_ = false;
    double startsAt_ = 0;  // real time
    mutable Playhead head_;
    mutable std::vector<Playhead> oneShots_;
    mutable double rate_ = 1;  // the pitch in effect since the last look
    mutable bool looping_ = false;
    mutable double lookedAt_ = 0;
    int systemSlot_ = -1;
    std::deque<AudioCall> calls_;
    uint64_t callCount_ = 0;
};

// Looks at every enabled source at the start of each frame, so that a change of
// pitch or loop is dated to the frame it was made in; a reset also sets the
// listener volume back to 1.
class AudioSystem : public System {
public:
    static AudioSystem& Get();
    void OnInput() override;
    void OnReset() override;
    void Add(AudioSource* source);
    void Remove(AudioSource* source);

private:
    std::vector<AudioSource*> sources_;
};

// "12.350 (frame 741) PlayOneShot Reload volume 0.50".
std::string FormatAudioCall(const AudioCall& call);
// Every recorded call of the source, one line each, led by the object's name.
std::string FormatAudioCalls(const AudioSource& source);

}  // namespace engine
