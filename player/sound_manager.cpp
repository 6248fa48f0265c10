/*
 * Plays a character's sounds as random one-shots from per-kind clip lists. Start finds the audio
 * source and creates the two timers; Update paces footsteps when `autoplaySteps` is on, while the
 * other sounds wait to be called. Everything ends in PlayRandom, which copes with an empty list or
 * a missing source, so the callers add only their own volume and timing rules.
 */
#include "player/sound_manager.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/field_codec.h"
#include "player/player_messages.h"

namespace korvane {

namespace {
constexpr float kHurtCryInterval = 1;
}

// The knife and punch sounds are clip events of the stab and melee clips.
KV_REGISTER(SoundManager) {
    t.Field("steps", &SoundManager::steps)
        .Field("knifeSounds", &SoundManager::knifeSounds)
        .Field("playerHurtSounds", &SoundManager::playerHurtSounds)
        .Field("punchSounds", &SoundManager::punchSounds)
        .Field("playerDeathSounds", &SoundManager::playerDeathSounds)
        .Field("stepVolume", &SoundManager::stepVolume)
        .Field("stepVolumeBoost", &SoundManager::stepVolumeBoost)
        .Method(kPlayRandomKnifeSound, &SoundManager::PlayRandomKnifeSound)
        .Method(kPlayRandomPunchSound, &SoundManager::PlayRandomPunchSound);
}

void SoundManager::Start() {
    audioSrc = GetComponent<engine::AudioSource>();
    // Never reset: they count from the start of the game, so the first step
    // and the first cry may come at once.
    stepTimer.emplace();
    lastHitSound.emplace();
}

void SoundManager::Update() {
    if (autoplaySteps) AutoplaySteps();
}

void SoundManager::AutoplaySteps() {
    // Covers a subclass whose own Start left the timer unset: the first call only starts it, and
    // the first step follows once `stepDelay` has passed.
    if (!stepTimer) {
        stepTimer.emplace();
        return;
    }
    // At most one step a call: after a long frame the timer restarts from zero and the missed
    // steps are not made up.
    if (stepTimer->Seconds() > stepDelay) {
        stepTimer->Reset();
        PlayRandomStep();
    }
}

void SoundManager::PlayRandom(const std::vector<engine::AudioClip*>& list, float volume, const char* what) {
    auto* source = audioSrc.TryGet();
    KV_WARN_ONCE_IF(source == nullptr, "'{}' has no audio source for its {}", gameObject()->name(), what);
    KV_WARN_ONCE_IF(list.empty(), "'{}' has no {} to play", gameObject()->name(), what);
    if (source == nullptr || list.empty()) return;
    // The upper bound is exclusive, so three clips give indexes 0 to 2; the list must not be empty
    // here.
    engine::AudioClip* clip = list[engine::Random::Range(0, static_cast<int>(list.size()))];
    // A list may hold null entries; picking one plays nothing.
    if (clip != nullptr) source->PlayOneShot(clip, volume);
}

// The three factors multiply: with the defaults 0.2 * 1 * 1 a step plays at 0.2, and a
// `volumeChange` of 0.5 halves that to 0.1.
void SoundManager::PlayRandomStep() { PlayRandom(steps, stepVolume * volumeChange * stepVolumeBoost, "steps"); }

void SoundManager::PlayRandomKnifeSound() { PlayRandom(knifeSounds, 1, "knife sounds"); }

void SoundManager::PlayRandomPunchSound() { PlayRandom(punchSounds, 1, "punch sounds"); }

void SoundManager::PlayerHitSound() {
    if (playerHurtSounds.empty() || !lastHitSound) return;
    // Hits within a second of the last cry are dropped, not queued, and do not restart the wait,
    // so steady damage still gives a cry about once a second.
    if (lastHitSound->Seconds() <= kHurtCryInterval) return;
    PlayRandom(playerHurtSounds, 1, "hurt cries");
    lastHitSound->Reset();
}

void SoundManager::PlayerDeathSound() {
    if (playerDeathSounds.empty()) return;
    // Cuts off whatever the source still plays, such as a hurt cry, so the death cry is heard
    // alone. With no death clips the method has already left and nothing is stopped.
    if (auto* source = audioSrc.TryGet()) source->Stop();
    PlayRandom(playerDeathSounds, 1, "death cries");
}

}  // namespace korvane
