#pragma once
// The level's music on a child of "_global": plays the level clip, fades it for
// cutscenes and switches to the action clip and back when a fight starts and
// ends. The volume is the player's music setting.
#include "core/timer.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

namespace korvane {

class MusicPlayer : public engine::Component {
    KV_COMPONENT(MusicPlayer, engine::Component)
public:
    using VoidFunction = void (MusicPlayer::*)();

    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    static constexpr float kDefaultVolume = 0.3f;
    // The fade before a switch, and the delay of the switch itself.
    static constexpr float kSwitchFade = 1.0f;

    static engine::Ref<engine::AudioSource> aud;
    float maximumVolume = kDefaultVolume;
    float currentVolume = 0;  // the volume the running fade started from
    Timer volumePanTimer;
    float volumePanTime = 0;
    VoidFunction currentAction = &MusicPlayer::Wait;
    static engine::AudioClip* levelMusic;
    static engine::AudioClip* actionMusic;

    void Awake() override;
    void Start() override {}
    void Update() override;
    virtual void LoadPlayerData();
    virtual void StopMusic(float sec);
    virtual void PanVolumeDown();
    virtual void ResumeMusic(float sec);
    virtual void PanVolumeUp();
    virtual void SetNewVolume(float vol);
    virtual void StartActionMusic();
    virtual void PlayActionMusic();
    virtual void StopActionMusic();
    virtual void PlayLevelMusic();

    // The idle state.
    void Wait() {}

    static void LoadMusic(engine::AudioClip* level, engine::AudioClip* action);
    static void PlayMusic(engine::AudioClip* mus);

    static void ResetStatics();

private:
    void BeginFade(float sec, VoidFunction direction);
    void PanVolumeTowards(float target);
    void PlayFromStart(engine::AudioClip* clip);
};

}  // namespace korvane
