/*
 * Plays a bot's clips and drives a footprint that appears at each step and fades. Start finds the
 * audio source, creates the two timers and detaches the footprint; the reaction and pain methods
 * dereference those timers, so they must not run before it. A step raises the visibility and sets
 * fadeOutSteps, and Update then lowers the visibility each frame until the fade clears the flag
 * itself.
 */
#include "enemies/ai_sound_manager.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
// The base's registration reads its message names: they must be ready first.
#include "player/player_messages.h"

namespace korvane {

namespace {
constexpr const char* kStepObject = "BootTrace";
constexpr const char* kStepParameter = "_Multiplier";
// From 6, at 10 per second, the level drops below 0.1 after about 0.59 seconds, which is how long
// a footprint lasts.
constexpr float kStepShown = 6;
constexpr float kStepFadePerSecond = 10;
constexpr float kStepGone = 0.1f;
constexpr float kSearchLineGap = 4;
constexpr float kPainCryGap = 1;
}  // namespace

KV_REGISTER(AISoundManager) {
    t.Field("soundReactions", &AISoundManager::soundReactions)
        .Field("searchReactions", &AISoundManager::searchReactions)
        .Field("hitSounds", &AISoundManager::hitSounds)
        .Field("dieSounds", &AISoundManager::dieSounds)
        .Field("meleeSounds", &AISoundManager::meleeSounds)
        .Field("meleeHits", &AISoundManager::meleeHits);
}

void AISoundManager::Start() {
    audioSrc = GetComponent<engine::AudioSource>();
    // Never reset: they count from the start of the game. The step timer is
    // made by the first pacing call instead.
    lastReactionTimer.emplace();
    lastHitSound.emplace();
    SetVisualSteps();
}

void AISoundManager::Update() {
    if (autoplaySteps) AutoplaySteps();
    if (fadeOutSteps) FadeOutVisualSteps();
}

void AISoundManager::SetVisualSteps() {
    engine::Transform* trace = transform()->Find(kStepObject);
    if (!trace) {
        engine::Log::Warning("please, add stepObject to AI's root");
        return;
    }
    visualSteps = trace;
    stepRenderer = trace->GetComponent<engine::MeshRenderer>();
    if (engine::Renderer* renderer = stepRenderer.TryGet()) {
        if (const engine::Material* shared = renderer->sharedMaterial()) {
            // Each bot fades a footprint of its own.
            stepMaterial = engine::Material::Create(shared->shader());
            // The new material is made from the shader alone, so the texture has to be carried
            // over by hand.
            stepMaterial->SetMainTexture(shared->mainTexture());
            renderer->SetSharedMaterial(stepMaterial);
        }
    }
    // Hidden until the first step is taken.
    SetStepVisibility(0);
    // It stays where a step put it while the bot walks on.
    trace->SetParent(nullptr, true);
}

void AISoundManager::SetStepVisibility(float level) {
    if (stepMaterial) stepMaterial->SetFloat(kStepParameter, level);
}

void AISoundManager::PlayRandomStep() {
    PlayRandom(steps, stepVolume * volumeChange * stepVolumeBoost, "steps");
    // Without a footprint object the step is still heard and just leaves no mark.
    if (visualSteps) ShowVisualStep();
}

void AISoundManager::ShowVisualStep() {
    engine::Transform* trace = visualSteps.TryGet();
    if (!trace) return;
    stepVisibilityLevel = kStepShown;
    SetStepVisibility(stepVisibilityLevel);
    trace->SetPositionAndRotation(transform()->position(), transform()->rotation());
    trace->SetLocalScale(engine::Vector3(static_cast<float>(lastStepFoot), 1, 1));
    fadeOutSteps = true;
    // Flipped after use, so successive prints are scaled by 1, -1, 1 and so on.
    lastStepFoot = -lastStepFoot;
}

void AISoundManager::FadeOutVisualSteps() {
    stepVisibilityLevel -= kStepFadePerSecond * engine::Time::deltaTime();
    SetStepVisibility(stepVisibilityLevel);
    // A long frame can overshoot: half a second takes a level of 2 to -3. The material is
    // therefore set to exactly 0 rather than left at a negative value.
    if (stepVisibilityLevel < kStepGone) {
        SetStepVisibility(0);
        fadeOutSteps = false;
    }
}

void AISoundManager::ReactToSound() {
    if (!soundReactions.empty()) PlayRandom(soundReactions, 1, "sound reactions");
    // Restarts even when there was no clip to play, so a heard sound holds back the search lines
    // for the next 4 seconds either way.
    lastReactionTimer->Reset();
}

void AISoundManager::SearchReaction() {
    // The gap must be exceeded, so a call at exactly 4 seconds is still refused. A refused call
    // leaves the timer alone; otherwise frequent calls would postpone the line for good.
    if (searchReactions.empty() || lastReactionTimer->Seconds() <= kSearchLineGap) return;
    PlayRandom(searchReactions, 1, "search reactions");
    lastReactionTimer->Reset();
}

void AISoundManager::HitSound() {
    // A hit 0.5 seconds after the last cry returns here, before the source is stopped, so it does
    // not cut that cry short.
    if (hitSounds.empty() || lastHitSound->Seconds() <= kPainCryGap) return;
    // A pain cry cuts off whatever the bot was saying.
    if (auto* source = audioSrc.TryGet()) source->Stop();
    PlayRandom(hitSounds, 1, "hit sounds");
    lastHitSound->Reset();
}

void AISoundManager::DieSound() {
    // Stopping comes before the list is checked, so a bot with no death clips still falls silent.
    // No timer limits this cry.
    if (auto* source = audioSrc.TryGet()) source->Stop();
    if (!dieSounds.empty()) PlayRandom(dieSounds, 1, "death cries");
}

void AISoundManager::PlayClip(const std::vector<engine::AudioClip*>& list, int index, const char* what) {
    auto* source = audioSrc.TryGet();
    const bool inList = index >= 0 && index < static_cast<int>(list.size());
    // An index outside the list is reported with the bot's name, while a missing source or an
    // empty slot in the list is passed over silently below.
    KV_FAIL_IF(!inList, , "'{}' has no {} number {}", gameObject()->name(), what, index);
    if (source && list[index]) source->PlayOneShot(list[index]);
}

void AISoundManager::MeleeGuyJumpAttack() { PlayClip(meleeSounds, 0, "melee sound"); }

void AISoundManager::MeleeGuyAttack(int number) { PlayClip(meleeSounds, number, "melee sound"); }

void AISoundManager::MeleeHit() { PlayRandom(meleeHits, 1, "melee hits"); }

void AISoundManager::OnDestroy() {
    // Detached at start, so it would outlive the bot.
    if (auto* trace = visualSteps.TryGet()) engine::Destroy(trace->gameObject());
}

}  // namespace korvane
