#pragma once
// The chainsaw boss. Its fight is a cycle: a quick saw start, a chase of
// `chaseTime` seconds with a grab whenever it reaches the player, then a slow
// restart of the saw, the only window in which the knife finds its body. Four
// stabs from full health hurt it, the fifth kills it; its clips' events run
// the saw, the blood, the player's death and its own damage. It shows the boss
// bar and plays its video 2 s after its death; it pays nothing.
#include <string>

#include "arenabots/arena_bot.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite.h"

namespace korvane {

class PlayerDamageReciever;
class PlayerStateMachine;
class TrackScroller;

class Corp : public ArenaBot {
    KV_COMPONENT(Corp, ArenaBot)
public:
    static constexpr float kKillingGrabHealth = 30;   // the player's health at or below which a grab kills
    static constexpr float kKillingStabShare = 0.3f;  // of the default health
    static constexpr float kRepath = 0.5f;

    engine::Ref<engine::Transform> videoTrigger;
    engine::AnimationClip* fastChainsawStart = nullptr;
    engine::AnimationClip* slowChainsawStart = nullptr;
    engine::Ref<TrackScroller> chainsawTrack;
    engine::AnimationClip* simpleHitAnimation = nullptr;
    engine::AnimationClip* killAnimation = nullptr;
    float animationTime = 0;
    engine::Ref<engine::Transform> target;
    engine::AnimationClip* corpStabbedAnimation = nullptr;
    engine::AnimationClip* corpKilledAnimation = nullptr;
    std::string corpCurrentStabAnimation;
    bool deathStab = false;
    float chaseTime = 10;
    engine::Ref<PlayerDamageReciever> playerDamRec;
    engine::Ref<PlayerStateMachine> playerState;
    engine::AnimationClip* playerGetHitAnimation = nullptr;
    engine::AnimationClip* playerGetKilledAnimation = nullptr;
    engine::AnimationClip* playerCurrentClip = nullptr;
    float playerAnimationTime = 0;
    engine::AnimationClip* playerDoHitAnimation = nullptr;
    engine::AnimationClip* playerKillAnimation = nullptr;
    engine::AnimationClip* playerStabAnimation = nullptr;
    engine::Sprite* bossImage = nullptr;
    std::string bossNameCode;
    engine::Ref<engine::GameObject> knifeIcon;
    engine::Ref<engine::ParticleSystem> blood;
    engine::Ref<engine::GameObject> cutscene;  // answers "StartAction"
    engine::Ref<engine::AudioSource> chAudio;
    engine::AudioClip* chainsawStarter = nullptr;
    engine::AudioClip* chainsawWork = nullptr;
    engine::AudioClip* chainsawFullspeed = nullptr;
    engine::AudioClip* chainsawStop = nullptr;

    engine::AnimationClip* ReturnBackstabAnimation() override;
    engine::AnimationClip* ReturnFrontstabAnimation() override { return ReturnBackstabAnimation(); }
    void Start() override;
    void LegacyUpdate() override;
    void AssignAnimations() override;
    void BackStab(engine::Transform* shooter) override;
    void FrontStab(engine::Transform* shooter) override;
    void BloodyKill() override {}
    void KillMain() override;
    void GetHit(engine::Transform* shooter) override;
    void Following() override;
    void BotAttack() override;
    virtual void StartChainsawFast();
    virtual void StartingChainsawFast();
    virtual void StartChainsawSlow();
    virtual void StartingChainsawSlow();
    virtual void MakingAttack();
    virtual void ChainsawStart();
    virtual void ChainsawStop();
    virtual void ChainsawFullSpeed();
    virtual void ChainsawStarter();
    virtual void BloodStart();
    virtual void BloodStop();
    virtual void KillPlayer();
    virtual void StabbingState();
    virtual void SetDamage();
    virtual void KillCorp();
    virtual void ActivateCutscene();

private:
    void ShowKnifeIcon(bool on);
    void SetRootCollider(bool on);
    void Stab(engine::Transform* shooter, bool front);
    void ReleasePlayer();
    void PlaySaw(engine::AudioClip* clip);
};

}  // namespace korvane
