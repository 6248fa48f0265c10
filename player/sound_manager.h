#pragma once
// A character's one-shot sounds: paced footsteps, knife and punch sounds from
// clip events, a hurt cry at most once a second and a death cry. The base of
// the bots' sound set, which overrides Start, Update and PlayRandomStep.
#include <optional>
#include <vector>

#include "core/timer.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace korvane {

class SoundManager : public engine::Component {
    KV_COMPONENT(SoundManager, engine::Component)
public:
    engine::Ref<engine::AudioSource> audioSrc;
    std::vector<engine::AudioClip*> steps;
    std::vector<engine::AudioClip*> knifeSounds;
    std::vector<engine::AudioClip*> playerHurtSounds;
    std::vector<engine::AudioClip*> punchSounds;
    std::vector<engine::AudioClip*> playerDeathSounds;
    bool autoplaySteps = false;
    std::optional<Timer> stepTimer;  // none until the start step or the first pacing call
    float stepDelay = 1;
    std::optional<Timer> lastHitSound;
    float stepVolume = 0.2f;
    float volumeChange = 1;
    float stepVolumeBoost = 1;

    void Start() override;
    void Update() override;

    virtual void AutoplaySteps();
    virtual void PlayRandomStep();
    virtual void PlayRandomKnifeSound();
    virtual void PlayRandomPunchSound();
    virtual void PlayerHitSound();
    virtual void PlayerDeathSound();

protected:
    // One clip of the list, picked uniformly, once at `volume`; an empty list
    // or a missing source is logged once and plays nothing.
    void PlayRandom(const std::vector<engine::AudioClip*>& list, float volume, const char* what);
};

}  // namespace korvane
