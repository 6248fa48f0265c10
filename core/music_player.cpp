#include "core/music_player.h"

#include <algorithm>

#include "core/core_messages.h"
#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/storage/key_value_store.h"

namespace korvane {

namespace {
// The source belongs to the scene; the clips are kept for the next level,
// which replaces them only when it brings an action clip of its own.
void ResetSceneStatics() { MusicPlayer::aud = nullptr; }
const StaticsReset kSceneStatics{&ResetSceneStatics, StaticsLife::Scene};
const StaticsReset kRunStatics{&MusicPlayer::ResetStatics, StaticsLife::Run};
}  // namespace

engine::Ref<engine::AudioSource> MusicPlayer::aud;
engine::AudioClip* MusicPlayer::levelMusic = nullptr;
engine::AudioClip* MusicPlayer::actionMusic = nullptr;

// No designer fields: the clips come from the level's parameters and the volume
// from the settings. The delayed switches fire one second after a fade-out
// starts; the rest are bound by sliders and cutscenes.
KV_REGISTER(MusicPlayer) {
    t.Method(kPlayActionMusic, &MusicPlayer::PlayActionMusic)
        .Method(kPlayLevelMusic, &MusicPlayer::PlayLevelMusic)
        .Method(kSetNewVolume, &MusicPlayer::SetNewVolume)
        .Method(kStopMusic, &MusicPlayer::StopMusic)
        .Method(kResumeMusic, &MusicPlayer::ResumeMusic)
        .Method(kStartActionMusic, &MusicPlayer::StartActionMusic)
        .Method(kStopActionMusic, &MusicPlayer::StopActionMusic);
}

void MusicPlayer::ResetStatics() {
    aud = nullptr;
    levelMusic = nullptr;
    actionMusic = nullptr;
}

void MusicPlayer::Awake() {
    StaticsReset::SceneFilling();
    currentAction = &MusicPlayer::Wait;
    volumePanTimer = Timer();
    LoadPlayerData();
}

void MusicPlayer::LoadPlayerData() {
    aud = GetComponent<engine::AudioSource>();
    maximumVolume = engine::Prefs::GetFloat(kMusicVolumeKey, kDefaultVolume);
    KV_FAIL_IF(!aud, , "the music player on {} has no audio source", gameObject()->name());
    aud->volume = maximumVolume;
}

void MusicPlayer::Update() { (this->*currentAction)(); }

void MusicPlayer::BeginFade(float sec, VoidFunction direction) {
    KV_FAIL_IF(!aud, , "no music source to fade");
    volumePanTime = sec;
    volumePanTimer.Reset();
    currentVolume = aud->volume;
    currentAction = direction;
}

void MusicPlayer::StopMusic(float sec) { BeginFade(sec, &MusicPlayer::PanVolumeDown); }
void MusicPlayer::ResumeMusic(float sec) { BeginFade(sec, &MusicPlayer::PanVolumeUp); }

// A fade ends on the volume of its last frame, a frame's worth short of the
// target: the end value itself is never written.
void MusicPlayer::PanVolumeTowards(float target) {
    const float t = volumePanTimer.Seconds();
    if (!(t < volumePanTime)) {
        currentAction = &MusicPlayer::Wait;
        return;
    }
    KV_FAIL_IF(!aud, , "the music source is gone");
    aud->volume = currentVolume + (target - currentVolume) * std::clamp(t / volumePanTime, 0.0f, 1.0f);
}

void MusicPlayer::PanVolumeDown() { PanVolumeTowards(0.0f); }
// Aims at the volume of now, so a new setting during the fade is followed.
void MusicPlayer::PanVolumeUp() { PanVolumeTowards(maximumVolume); }

void MusicPlayer::SetNewVolume(float vol) {
    maximumVolume = vol;
    if (aud) aud->volume = vol;
    engine::Prefs::SetFloat(kMusicVolumeKey, vol);
}

void MusicPlayer::StartActionMusic() {
    StopMusic(kSwitchFade);
    Invoke(kPlayActionMusic, kSwitchFade);
}

void MusicPlayer::StopActionMusic() {
    StopMusic(kSwitchFade);
    Invoke(kPlayLevelMusic, kSwitchFade);
}

void MusicPlayer::PlayFromStart(engine::AudioClip* clip) {
    KV_FAIL_IF(!aud, , "no music source to play on");
    aud->volume = maximumVolume;
    aud->clip = clip;
    aud->Play();
}

void MusicPlayer::PlayActionMusic() { PlayFromStart(actionMusic); }
void MusicPlayer::PlayLevelMusic() { PlayFromStart(levelMusic); }

void MusicPlayer::LoadMusic(engine::AudioClip* level, engine::AudioClip* action) {
    levelMusic = level;
    actionMusic = action;
}

void MusicPlayer::PlayMusic(engine::AudioClip* mus) {
    KV_FAIL_IF(!aud, , "no music source to play on");
    aud->clip = mus;
    aud->Play();
}

}  // namespace korvane
