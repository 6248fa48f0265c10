#pragma once
// A player of video clips without a screen: it keeps the time of the clip on
// game time (pause and bullet time slow it, as they slow the timers that the
// cutscenes measure it with), tells its listeners when the clip has run out,
// and marks on the routed audio source when its sound track starts and stops.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/video/video_clip.h"

namespace engine {

class VideoPlayer : public Component {
    KV_COMPONENT(VideoPlayer, Component)
public:
    // Designer-set.
    VideoClip* clip = nullptr;

    ~VideoPlayer() override;

    // From the start, unless it already plays.
    void Play();
    // Back to the start, silently: no end event.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip; 0 when it does not play.
    float time() const;
    // The clip's length; 0 without a clip.
    float length() const { return clip ? clip->length() : 0.0f; }

    // The sound track `track` goes to `source` (none: nowhere).
    void SetTargetAudioSource(uint16_t track, AudioSource* source);
    AudioSource* GetTargetAudioSource(uint16_t track) const;

    // Called once each time the clip plays to its end (the player has stopped by then).
    using EndListener = std::function<void(VideoPlayer&)>;
    void AddEndListener(EndListener listener);
    void RemoveAllEndListeners() { endListeners_.clear(); }
    int timesEnded() const { return timesEnded_; }

    void OnDisable() override;

    // The video step: ends the clips that have run out (the system calls it).
    static void EndFinished();

private:
    void Halt();
    void TrackStarted(bool started);

    bool playing_ = false;
    double startedAt_ = 0;  // game time
    int timesEnded_ = 0;
    std::vector<Ref<AudioSource>> targets_;
    std::vector<EndListener> endListeners_;
};

}  // namespace engine
