/*
 * Runs video players as timers on game time. Play notes the start time and adds the player to a
 * shared list, which the video system's update walks through EndFinished to find those whose clip
 * has run out. Both Stop and a natural end go through Halt, which takes the player off the list
 * and tells the routed audio sources; only the natural end counts up and calls the listeners.
 */
#include "engine/video/video_player.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/video/full_screen_movie.h"

namespace engine {

namespace {

// The players that play now, in the order they started.
std::vector<Ref<VideoPlayer>>& Playing() {
    static std::vector<Ref<VideoPlayer>> playing;
    return playing;
}

// Ends run out after the per-frame steps, so a cutscene's own timer and the
// player's end event see the same game time.
class VideoSystem : public System {
public:
    void OnUpdate(float) override { VideoPlayer::EndFinished(); }
    void OnReset() override {
        Playing().clear();
        FullScreenMovie::Clear();
    }
};
SystemRegistrar<VideoSystem> g_videoSystem{SystemRank::Video};

}  // namespace

KV_REGISTER(VideoPlayer) { t.Field("clip", &VideoPlayer::clip); }

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Play() {
    if (playing_) return;
    const std::string& owner = gameObject() ? gameObject()->name() : std::string("?");
    if (!clip) {
        Log::Warning(fmt::format("The video player of {} has no clip to play", owner));
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning(fmt::format("Can not play the disabled video player of {}", owner));
        return;
    }
    playing_ = true;
    startedAt_ = Time::timeAsDouble();
    Playing().emplace_back(this);
    TrackStarted(true);
}

void VideoPlayer::Stop() {
    if (!playing_) return;
    Halt();
}

void VideoPlayer::Halt() {
    playing_ = false;
    // Also drops the references that no longer lead to a player.
    std::erase_if(Playing(), [this](const Ref<VideoPlayer>& p) { return !p || p.get() == this; });
    TrackStarted(false);
}

float VideoPlayer::time() const {
    if (!playing_) return 0;
    // Capped at the length because an expired clip still counts as playing until the next
    // EndFinished.
    return static_cast<float>(std::min<double>(Time::timeAsDouble() - startedAt_, length()));
}

void VideoPlayer::SetTargetAudioSource(uint16_t track, AudioSource* source) {
    // Grows the table up to the track: setting track 2 on an empty one makes three slots, with 0
    // and 1 unset.
    if (targets_.size() <= track) targets_.resize(track + 1u);
    targets_[track] = source;
}

AudioSource* VideoPlayer::GetTargetAudioSource(uint16_t track) const {
    return track < targets_.size() ? targets_[track].get() : nullptr;
}

void VideoPlayer::TrackStarted(bool started) {
    const std::string name = clip ? clip->name() : std::string();
    for (const auto& t : targets_)
        if (AudioSource* s = t.get()) s->RecordVideoTrack(name, started);
}

void VideoPlayer::AddEndListener(EndListener listener) {
    if (listener) endListeners_.push_back(std::move(listener));
}

void VideoPlayer::OnDisable() {
    if (playing_) Halt();
}

void VideoPlayer::EndFinished() {
    const double now = Time::timeAsDouble();
    // Copied: a listener may start or stop players.
    std::vector<Ref<VideoPlayer>> due;
    // A clip of length 0 is due at the first step after Play.
    for (const auto& p : Playing())
        if (VideoPlayer* v = p.get(); v && v->playing_ && now - v->startedAt_ >= v->length()) due.push_back(p);
    for (auto& p : due) {
        VideoPlayer* v = p.get();
        // Checked again, as a listener of an earlier player may have stopped or destroyed this
        // one.
        if (!v || !v->playing_) continue;
        // Must come before the listeners: Play returns at once while playing_ is set, so a
        // listener could not restart the clip otherwise.
        v->Halt();
        ++v->timesEnded_;
        // Copied so that a listener can add or remove listeners during the loop.
        auto listeners = v->endListeners_;
        for (auto& listener : listeners) {
            // The previous listener may have destroyed the player, and v would then dangle.
            if (!p) break;
            listener(*v);
        }
    }
    std::erase_if(Playing(), [](const Ref<VideoPlayer>& p) { return !p; });
}

}  // namespace engine
