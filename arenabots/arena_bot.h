#pragma once
// The arena bots' base and the whole behaviour of the simplest of them: a
// melee chaser on the navigation mesh that runs at the player or at a hostile
// body it sees, strikes within reach, flinches at hits, lives or dies by the
// knife according to its stab reaction, and in the arena pays for its death.
// Its states are its virtual methods held in `currentAction`, so a kind's
// override runs wherever the base enters that state. Life cycle, chase,
// strike and locomotion are in arena_bot.cpp; hits, stabs, death, rewards
// and revival in arena_bot_hits.cpp.
#include <vector>

#include "arenabots/arenabots_messages.h"
#include "core/timer.h"
#include "enemies/proto_enemy.h"
#include "enemies/reactions.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/math/quaternion.h"
#include "engine/math/types.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/delegate.h"
#include "engine/scene/transform.h"

namespace korvane {

class AISoundManager;
class MainDamageReciever;
class UbotWeapon;

class ArenaBot : public ProtoEnemy {
    KV_COMPONENT(ArenaBot, ProtoEnemy)
public:
    using VoidFunction = engine::VoidFunction<ArenaBot>;

    // Reach within which a strike lands, whatever starts it.
    static constexpr float kHurtReach = 2;
    static constexpr float kRepathTime = 0.5f;  // s between new paths in a chase

    ArenaBot();

    float healthMult = 1;
    float damageMult = 1;
    engine::AnimationClip* stayAnimation = nullptr;
    engine::AnimationClip* walkAnimation = nullptr;
    engine::AnimationClip* runAnimation = nullptr;
    std::vector<engine::AnimationClip*> getHitAnimations;
    std::vector<engine::AnimationClip*> attackAnimations;
    engine::AnimationClip* frontStabAnimation = nullptr;
    engine::AnimationClip* backStabAnimation = nullptr;
    engine::AnimationCurve stepSoundSync;  // step delay by speed
    engine::Ref<engine::Animation> thisAnimation;
    engine::Vector3 horizontalVelocity{0.0f};
    engine::Ref<MainDamageReciever> mainDamageRec;
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<UbotWeapon> weaponScript;
    engine::Ref<AISoundManager> soundManager;
    VoidFunction currentAction;
    Timer lastMoveTimer;  // since the last flinch; the leaping kinds time the leap on it
    engine::Ref<engine::Transform> thisTransform;
    int enemies = 8448;  // the player's layer 8 and living bodies' 13
    int level = 512;     // walls
    Timer searchTimer;
    StabReactions stabReaction = StabReactions::BothSides;
    float runSpeed = 4;                     // m/s
    float animationSpeedcorrection = 1;     // on the run clip
    float runAnimationSpeedcorrection = 1;  // on the walk clip
    float walkSpeed = 1;                    // m/s
    float viewDistance = 10;                // m
    float attackDistance = 1;               // m
    int defaultDamage = 5;
    int damage = 5;
    bool damageDone = false;
    Timer lastActionTimer;
    engine::Ref<engine::Transform> targetObject;
    engine::Ref<engine::Transform> playerObject;
    engine::Ref<engine::Collider> thisCollider;
    float expCost = 10;
    int cacheCost = 5;
    float mult = 1;  // on the next paid kill only
    bool stabInProcess = false;
    engine::Vector3 stabPosition{0.0f};
    engine::Quaternion stabRotation = engine::kIdentity;
    Timer stabRotationTimer;
    engine::Vector3 startStabPosition{0.0f};
    engine::Quaternion startStabRotation = engine::kIdentity;

    // Engine steps.
    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void Wait() {}
    virtual void LegacyAwake() {}
    virtual void LegacyStart() {}
    virtual void LegacyUpdate() {}
    void ApplyMultiplyers(const engine::Vector2& m) override;
    virtual void AssignAnimations();
    virtual void AssignOwnVariables();
    virtual void WalkAnimationController();
    virtual void BackStab(engine::Transform* shooter);
    virtual void FrontStab(engine::Transform* shooter);
    virtual void BloodyKill();
    void KillMain() override;
    void MainRevive() override;
    virtual void GetHit(engine::Transform* shooter);
    virtual void GettingHit();
    virtual void ReviveAnimations();
    virtual void setBotUp();
    virtual void FindTarget();
    virtual void FollowTarget();
    virtual void Follow();
    virtual void Following();
    virtual bool InStraightView();
    virtual bool InAttackRadius();
    virtual void BotAttack();
    virtual void MakeSimpleAttack();
    virtual void MakingSimpleAttack();
    virtual void HurtTarget();
    virtual bool RotateToTarget();
    virtual bool BotIsInvisible();
    virtual void TurnCollidersOff();
    virtual void TurnCollidersOn();
    virtual void LerpPosRot(engine::Transform* shooter);
    virtual void LerpPosRotInv(engine::Transform* shooter);
    virtual void LerpingPosRot();

    // Delayed calls by name.
    void GenBlood();
    void BStabProcess();
    void FStabProcess();

    // The pieces the kinds build their own steps from.
    // `mainDamageRec.dead`; false without a health component.
    bool Dead() const;
    engine::NavMeshAgent* Agent() const { return navAgent.TryGet(); }
    // Stop and resume touch only an enabled agent.
    void StopAgent();
    void ResumeAgent();
    void SetAgentEnabled(bool on);
    void SetAgentSpeed(float speed);
    // Adds a clip under its own name on a layer; an unset clip is skipped.
    void AddClip(engine::AnimationClip* clip, int layer);
    // Fades and lengths of a clip by its own name; an unset clip does nothing
    // and lasts 0 s.
    void CrossFade(engine::AnimationClip* clip, float fade);
    void Blend(engine::AnimationClip* clip, float weight, float fade);
    static float Length(const engine::AnimationClip* clip);
    // A random clip of a list; none for an empty list.
    static engine::AnimationClip* RandomClip(const std::vector<engine::AnimationClip*>& clips);
    static engine::AnimationClip* FirstClip(const std::vector<engine::AnimationClip*>& clips);
    // 3-D distance to the target; infinite without one.
    float TargetDistance() const;
    // Every clip stopped; then a flinch clip faded in with the pain cry.
    void PlayFlinch(float fade);
    // The death every kind shares, paid or not: cry, no state, agent off, no
    // pending call.
    void DieQuietly();
    // The arena reward of a death or of a torn-off limb.
    void PayReward(float experience, float credits);
    // A survived stab: the agent back on and the chase again.
    void SurviveStab();
    // The end of a front stab by the stab reaction: death with blood, or the chase.
    void FrontStabOutcome();
    // A strike with a random attack clip faded in over `fade`.
    void StartStrike(float fade);
    // Chasing again once the agent is back on.
    void ResumeChase();

protected:
    // The stab's common start: collider off, no state, agent off, the clip
    // and the slide. False on a dead body.
    bool BeginStab(engine::Transform* shooter, engine::AnimationClip* clip, bool front);
    // The stab's lethal end: clips stopped and the body killed.
    void DieOfStab();
};

}  // namespace korvane
