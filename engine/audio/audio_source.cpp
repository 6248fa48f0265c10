#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    if (calls_.size() > kMaxRecorded) calls_.pop_front();
    ++callCount_;
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Log::WarningOnce(fmt::format("Can not {} on the disabled audio source of {}", what,
                                 gameObject() ? gameObject()->name() : std::string("?")));
    return false;
}

double AudioSource::Rate() const { return std::abs(static_cast<double>(pitch)); }

void AudioSource::Play() {
    if (!clip) {
        Log::WarningOnce(fmt::format("The audio source of {} has no clip to play",
                                     gameObject() ? gameObject()->name() : std::string("?")));
        return;
    }
    if (!CanPlay("play")) return;
    Record(AudioCall::Kind::Play, clip, volume);
    playingClip_ = clip;
    playing_ = true;
    startsAt_ = Now();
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
    playing_ = true;
    startsAt_ = Now() + static_cast<double>(delaySamples) / AudioClip::kReferenceRate;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::WarningOnce(fmt::format("PlayOneShot on {} was called without a clip",
                                     gameObject() ? gameObject()->name() : std::string("?")));
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    Record(AudioCall::Kind::PlayOneShot, oneShot, volumeScale);
    const double rate = Rate();
    const double ends = rate > 0 ? Now() + oneShot->length() / rate : std::numeric_limits<double>::infinity();
    Prune();
    oneShots_.push_back({ends});
}

void AudioSource::Stop() {
    Record(AudioCall::Kind::Stop, playing_ ? playingClip_ : nullptr, volume);
    playing_ = false;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !playingClip_) return false;
    const double now = Now();
    if (now < startsAt_) return false;
    if (loop) return true;
    return (now - startsAt_) * Rate() < playingClip_->length();
}

bool AudioSource::isWaitingToPlay() const { return playing_ && playingClip_ && Now() < startsAt_; }

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    const double elapsed = (Now() - startsAt_) * Rate();
    const double length = playingClip_->length();
    if (loop) return length > 0 ? static_cast<float>(std::fmod(elapsed, length)) : 0.0f;
    return static_cast<float>(elapsed);
}

void AudioSource::Prune() const {
    const double now = Now();
    std::erase_if(oneShots_, [&](const OneShot& s) { return s.endsAt <= now; });
}

int AudioSource::oneShotsPlaying() const {
    Prune();
    return static_cast<int>(oneShots_.size());
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume();
}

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

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// A source on an inactive object, or a disabled one, falls silent.
void AudioSource::OnDisable() {
    playing_ = false;
    oneShots_.clear();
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
    case AudioCall::Kind::PlayOneShot:
        out += fmt::format(" volume {:.2f}", call.volume);
        break;
    default:
        break;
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
