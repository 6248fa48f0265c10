#pragma once
// The voice and footsteps of a human-like bot: reaction, search, pain, death
// and melee clips with their rate limits, and a footprint decal of its own
// that each step puts under the bot and that then fades out.
#include <optional>
#include <vector>

#include "core/timer.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "player/sound_manager.h"

namespace korvane {

class AISoundManager : public SoundManager {
    KV_COMPONENT(AISoundManager, SoundManager)
public:
    std::vector<engine::AudioClip*> soundReactions;
    std::vector<engine::AudioClip*> searchReactions;
    std::optional<Timer> lastReactionTimer;  // shared by both reaction kinds
    std::vector<engine::AudioClip*> hitSounds;
    std::vector<engine::AudioClip*> dieSounds;
    std::vector<engine::AudioClip*> meleeSounds;  // by index; 0 is the jump attack
    std::vector<engine::AudioClip*> meleeHits;
    engine::Ref<engine::Transform> visualSteps;  // "BootTrace", detached at start
    engine::Material* stepMaterial = nullptr;    // this bot's own copy
    float stepVisibilityLevel = 0;
    engine::Ref<engine::Renderer> stepRenderer;
    int lastStepFoot = 1;  // +1 or -1: the mirror of the next footprint
    bool fadeOutSteps = false;

    void Start() override;
    void Update() override;
    void PlayRandomStep() override;
    virtual void SetVisualSteps();
    virtual void ShowVisualStep();
    virtual void FadeOutVisualSteps();
    virtual void ReactToSound();
    virtual void SearchReaction();
    virtual void HitSound();
    virtual void DieSound();
    virtual void MeleeGuyJumpAttack();
    virtual void MeleeGuyAttack(int number);
    virtual void MeleeHit();
    void OnDestroy() override;

private:
    void PlayClip(const std::vector<engine::AudioClip*>& list, int index, const char* what);
    void SetStepVisibility(float level);
};

}  // namespace korvane
