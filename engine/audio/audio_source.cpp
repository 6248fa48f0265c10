/*
 * Keeps a bounded log of the calls on a source and a set of playheads from which it computes what
 * is sounding. Play and PlayOneShot log the call, then set a playhead; Stop logs and clears them.
 * Nothing signals that a clip has ended: Catch works it out at each frame start, when a clip
 * starts and in queries such as isPlaying, so it is const and changes mutable state. OnEnable and
 * OnDisable enter a source in the system's list and take it out, and the source remembers its own
 * index there.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/audio_listener.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
double Now() { return Time::state().unscaledTime; }
}  // namespace

// Sound follows real time; the designer fields are those a scene sets on a source.
KV_REGISTER(AudioSource) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

const char* AudioCallKindName(AudioCall::Kind kind) {
    switch (kind) {
        case AudioCall::Kind::Play: return "Play";
        case AudioCall::Kind::PlayDelayed: return "PlayDelayed";
        case AudioCall::Kind::PlayOneShot: return "PlayOneShot";
        case AudioCall::Kind::Stop: return "Stop";
        case AudioCall::Kind::VideoTrack: return "VideoTrack";
        case AudioCall::Kind::VideoTrackStop: return "VideoTrackStop";
    }
    return "?";
}

// The clip is kept by name, so an entry needs no clip pointer later. A null clip, as when Stop
// finds nothing playing, leaves the name empty.
void AudioSource::Record(AudioCall::Kind kind, const AudioClip* c, float vol, uint64_t delay) {
    AudioCall call;
    call.kind = kind;
    call.frame = Time::frameCount();
    call.time = Time::time();
    if (c) call.clip = c->name();
    call.volume = vol;
    call.delaySamples = delay;
    call.loop = loop;
    calls_.push_back(std::move(call));
    // Only the log is bounded: callCount_ goes on counting past dropped entries and is not reset
    // by ClearCalls.
    if (calls_.size() > kMaxRecorded) calls_.pop_front();
    ++callCount_;
}

// The warning is keyed by its text, so each pairing of action and object name is reported once
// until the log forgets.
bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Log::WarningOnce(fmt::format("Can not {} on the disabled audio source of {}", what,
                                 gameObject() ? gameObject()->name() : std::string("?")));
    return false;
}

// Banks what was played up to `at` at the old rate, so the new rate applies only from there. With
// 2 s of a 5 s clip played and the rate going from 1 to 2, the other 3 clip seconds take 1.5 s. A
// playhead starting at or after `at` is left as it is.
void AudioSource::Playhead::Rebase(double at, double rate) {
    if (at <= from) return;
    played = At(at, rate);
    from = at;
}

void AudioSource::BeginPlaying(double startsAt) {
    playing_ = true;
    startsAt_ = startsAt;
    head_ = {startsAt, 0, playingClip_->length()};
    // Takes up the current pitch and loop at once. The last look is normally no later than the new
    // start, so Rebase leaves this playhead alone and the whole clip runs at the new rate.
    Catch();
}

// The sign of the pitch is dropped, so -1 runs like 1, and at pitch 0 a playhead stands still and
// its clip does not run out.
void AudioSource::Catch() const {
    const double now = Now();
    // A pitch that is not a number keeps the rate it had.
    const double rate = std::isfinite(pitch) ? std::abs(static_cast<double>(pitch)) : rate_;
    if (rate != rate_ || loop != looping_) {
        head_.Rebase(lookedAt_, rate_);
        // Folds the finished passes away before loop can go off. A 3 s clip looped for 7 s stands
        // at 1 s and has 2 s left; unfolded, 7 >= 3 would end it at once.
        if (looping_ && head_.length > 0) head_.played = std::fmod(head_.played, head_.length);
        for (Playhead& shot : oneShots_) shot.Rebase(lookedAt_, rate_);
        rate_ = rate;
        looping_ = loop;
    }
    lookedAt_ = now;
    // The start test matters for a delayed clip of length 0, which would otherwise count as
    // finished before it began.
    if (playing_ && !looping_ && now >= startsAt_ && head_.At(now, rate_) >= head_.length) playing_ = false;
    std::erase_if(oneShots_, [&](const Playhead& shot) { return shot.At(now, rate_) >= shot.length; });
}

void AudioSource::Play() {
    if (!clip) {
        Log::WarningOnce(fmt::format("The audio source of {} has no clip to play",
                                     gameObject() ? gameObject()->name() : std::string("?")));
        return;
    }
    if (!CanPlay("play")) return;
    Record(AudioCall::Kind::Play, clip, volume);
    // Must come before BeginPlaying, which takes the length from playingClip_. Later changes to
    // `clip` do not touch what is playing.
    playingClip_ = clip;
    BeginPlaying(Now());
}

void AudioSource::Play(uint64_t delaySamples) {
    if (!clip) {
        Log::WarningOnce(fmt::format("The audio source of {} has no clip to play",
                                     gameObject() ? gameObject()->name() : std::string("?")));
        return;
    }
    if (!CanPlay("play")) return;
    Record(AudioCall::Kind::PlayDelayed, clip, volume, delaySamples);
    playingClip_ = clip;
    // The delay is real time and pitch does not stretch it: 22,050 samples start the clip 0.5 s
    // from now. A delay of 0 starts at once but is still logged as PlayDelayed.
    BeginPlaying(Now() + static_cast<double>(delaySamples) / AudioClip::kReferenceRate);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::WarningOnce(fmt::format("PlayOneShot on {} was called without a clip",
                                     gameObject() ? gameObject()->name() : std::string("?")));
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    Record(AudioCall::Kind::PlayOneShot, oneShot, volumeScale);
    // Settles the running one-shots and drops the finished ones before another joins them.
    Catch();
    oneShots_.push_back({Now(), 0, oneShot->length()});
}

void AudioSource::Stop() {
    // Logged before the clip is cleared, since the entry names it. Unlike the play calls, this is
    // also logged on a disabled source or a silent one.
    Record(AudioCall::Kind::Stop, playingClip_, volume);
    playingClip_ = nullptr;
    playing_ = false;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    Catch();
    return playing_ && playingClip_ && Now() >= startsAt_;
}

// Needs no Catch, which cannot clear playing_ before startsAt_.
bool AudioSource::isWaitingToPlay() const { return playing_ && playingClip_ && Now() < startsAt_; }

// isPlaying runs Catch first, so head_ and rate_ are current here. The result is in clip seconds:
// 1.5 s at pitch 2 gives 3.
float AudioSource::time() const {
    if (!isPlaying()) return 0;
    const double played = head_.At(Now(), rate_);
    if (looping_) return head_.length > 0 ? static_cast<float>(std::fmod(played, head_.length)) : 0.0f;
    return static_cast<float>(played);
}

int AudioSource::oneShotsPlaying() const {
    Catch();
    return static_cast<int>(oneShots_.size());
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume();
}

// Touches the log alone: a video track moves no playhead and does not make isPlaying true.
void AudioSource::RecordVideoTrack(const std::string& videoName, bool started) {
    AudioCall call;
    call.kind = started ? AudioCall::Kind::VideoTrack : AudioCall::Kind::VideoTrackStop;
    call.frame = Time::frameCount();
    call.time = Time::time();
    call.clip = videoName;
    call.volume = volume;
    calls_.push_back(std::move(call));
    if (calls_.size() > kMaxRecorded) calls_.pop_front();
    ++callCount_;
}

// Does nothing when OnDisable or a reset has already taken the source out.
AudioSource::~AudioSource() { AudioSystem::Get().Remove(this); }

void AudioSource::OnEnable() {
    AudioSystem::Get().Add(this);
    if (playOnAwake && clip) Play();
}

// A source on an inactive object, or a disabled one, falls silent.
void AudioSource::OnDisable() {
    AudioSystem::Get().Remove(this);
    // Same silence as Stop, but no call is logged.
    playingClip_ = nullptr;
    playing_ = false;
    oneShots_.clear();
}

// --- the system ------------------------------------------------------------------

namespace {
SystemRegistrar<AudioSystem> g_audioSystem{SystemRank::Audio};
}

AudioSystem& AudioSystem::Get() { return SystemRegistrar<AudioSystem>::Instance(); }

void AudioSystem::OnInput() {
    for (AudioSource* s : sources_) s->Catch();
}

void AudioSystem::OnReset() {
    // With the slot at -1, a later Remove returns early instead of indexing the emptied list, and
    // Add can take the source again.
    for (AudioSource* s : sources_) s->systemSlot_ = -1;
    sources_.clear();
    AudioListener::SetVolume(1.0f);
}

void AudioSystem::Add(AudioSource* source) {
    if (!source || source->systemSlot_ >= 0) return;
    source->systemSlot_ = static_cast<int>(sources_.size());
    sources_.push_back(source);
}

// Fills the gap with the last source, so removal does not shift the rest: taking A out of A, B, C
// leaves C, B. Order in the list is not kept.
void AudioSystem::Remove(AudioSource* source) {
    if (!source || source->systemSlot_ < 0) return;
    const auto slot = static_cast<std::size_t>(source->systemSlot_);
    sources_[slot] = sources_.back();
    sources_[slot]->systemSlot_ = static_cast<int>(slot);
    sources_.pop_back();
    // Must follow the slot update above, which writes to this same source when it is the last in
    // the list.
    source->systemSlot_ = -1;
}

std::string FormatAudioCall(const AudioCall& call) {
    std::string out = fmt::format("{:.3f} (frame {}) {}", call.time, call.frame, AudioCallKindName(call.kind));
    if (!call.clip.empty()) out += " " + call.clip;
    switch (call.kind) {
        case AudioCall::Kind::Play:
            out += fmt::format(" volume {:.2f}{}", call.volume, call.loop ? " loop" : "");
            break;
        case AudioCall::Kind::PlayDelayed:
            out += fmt::format(" volume {:.2f} after {} samples ({:.3f} s){}", call.volume, call.delaySamples,
                               static_cast<double>(call.delaySamples) / AudioClip::kReferenceRate,
                               call.loop ? " loop" : "");
            break;
        case AudioCall::Kind::PlayOneShot: out += fmt::format(" volume {:.2f}", call.volume); break;
        default: break;
    }
    return out;
}

std::string FormatAudioCalls(const AudioSource& source) {
    std::string out;
    const std::string& name = source.gameObject() ? source.gameObject()->name() : std::string("?");
    for (const AudioCall& call : source.calls()) out += name + ": " + FormatAudioCall(call) + "\n";
    return out;
}

}  // namespace engine
