#pragma once
// The square-head: an unarmed creature of the story levels that idles and
// wanders in its patrol group, is startled by loud noises and by hits, and
// then for 5 to 10 s chases and strikes any body within 15 m. While it chases
// it carries "EveryonesEnemy", so every side shoots it; calm or dead it is
// "EveryonesEnemyInactive" and left alone. Any knife stab kills it.
// Creation, the calm cycle and the turn are in square_head.cpp; noises, hits,
// the pursuit and the blow in square_head_pursuit.cpp; death, revival and
// stabs in square_head_life.cpp. The bomber shares the steps of
// square_head_steps.h.
#include <vector>

#include "core/damage_params.h"
#include "core/timer.h"
#include "enemies/enemy_messages.h"
#include "enemies/proto_enemy.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/quaternion.h"
#include "engine/math/types.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/delegate.h"
#include "engine/scene/routine.h"
#include "engine/scene/transform.h"
#include "player/player_messages.h"

namespace korvane {

class MainDamageReciever;

class SquareHead : public ProtoEnemy {
    KV_COMPONENT(SquareHead, ProtoEnemy)
public:
    using VoidFunction = engine::VoidFunction<SquareHead>;

    SquareHead();

    engine::AnimationClip* walkAnimation = nullptr;
    engine::AnimationClip* runAnimation = nullptr;
    std::vector<engine::AnimationClip*> stayAnimations;
    std::vector<engine::AnimationClip*> soundReactions;  // the first one times every startle
    std::vector<engine::AnimationClip*> attacks;         // the first one times every attack
    std::vector<engine::AnimationClip*> hits;            // the first one times every hit reaction
    std::vector<engine::AnimationClip*> turns;           // 0 turns left, 1 right
    engine::AnimationClip* frontmeeleeDeath = nullptr;
    engine::AnimationClip* backmeeleeDeath = nullptr;
    engine::Ref<engine::Transform> spine;
    engine::Ref<engine::Transform> blobShadow;
    engine::Ref<engine::Animation> thisAnimation;
    VoidFunction currentAction;
    VoidFunction nextAction;  // after a turn on the spot
    Timer lastActionTimer;
    float actionTime = 5;  // s of the current idle, walk or pursuit
    bool patrolAutoSearch = true;
    engine::Ref<engine::GameObject> patrolPoints;
    engine::Ref<engine::Transform> targetObject;
    int enemies = 8448;  // the player's layer 8 and living bodies' 13
    bool completelyCalm = true;
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::NavMeshPath path;
    engine::Vector3 nextPoint{0.0f};
    engine::Vector3 destinationPosition{0.0f};
    engine::Quaternion lastRotation = engine::kIdentity;
    float completeTurnTime = 1;  // s for half a turn
    float turnToPathSpeed = 10;  // s the current turn takes
    engine::Quaternion lookRot = engine::kIdentity;
    bool damageDone = false;  // the current attack has landed its blow
    int damage = 5;
    float runSpeed = 4;   // m/s; drawn at creation
    float walkSpeed = 1;  // m/s; drawn at creation
    engine::Vector3 horizontalVelocity{0.0f};
    engine::Ref<MainDamageReciever> mainDamageRec;
    engine::Ref<engine::AudioSource> audioSrc;
    std::vector<engine::AudioClip*> reactionSounds;
    std::vector<engine::AudioClip*> getHitSounds;
    std::vector<engine::AudioClip*> deathSounds;
    std::vector<engine::AudioClip*> attackSounds;
    std::vector<engine::AudioClip*> hitSounds;
    engine::AnimationClip* playerBackStabAni = nullptr;
    engine::AnimationClip* playerFrontStabAni = nullptr;

    void Awake() override;
    engine::AnimationClip* ReturnBackstabAnimation() override { return playerBackStabAni; }
    engine::AnimationClip* ReturnFrontstabAnimation() override { return playerFrontStabAni; }
    void Start() override;
    void Update() override;
    virtual void AssignAnimations();
    virtual void Wait() {}
    virtual void Idle();
    virtual void IdlingProcess();
    virtual void WalkAround();
    virtual void WalkAroundProcess();
    virtual void HearSound(const SoundParemeters& sound);
    virtual void GetConfused();
    virtual void Confusion();
    virtual bool BotCanHear();
    virtual engine::Routine BackStab(engine::Transform* stabber);
    virtual engine::Routine FrontStab(engine::Transform* stabber);
    virtual void GetHit(engine::Transform* attacker);
    virtual void GettingHit();
    virtual void StartPursuit();
    virtual void ContinuePursuit();
    virtual void Pursuiting();
    virtual void MakeSimpleAttack();
    virtual void MakingSimpleAttack();
    virtual void HurtTarget();
    virtual void Navigate(const engine::Vector3& point);
    virtual void SetTurningData();
    virtual float GetYAngle(const engine::Vector3& a, const engine::Vector3& b);
    virtual void TurningToPath();
    virtual bool TurnedToPath();
    virtual void SetRandomActionTime(float min, float max);
    virtual void WalkAnimationController();
    virtual bool FoundEnemyToPursuit();
    void KillMain() override;
    void MainRevive() override;
    virtual void LoudSphere(float radius);
    virtual void SwitchTag(bool active);
    virtual bool RotateToTarget();
    virtual void SetPatrolPoints();

protected:
    bool Dead() const;
};

}  // namespace korvane
