#pragma once
// The bomber: the square-head's suicide variant. It wanders and startles like
// the square-head (square_head_steps.h), but also looks for foes in front of
// it, charges at 6 m/s and, within 2 m of a body, explodes once between
// revivals: a flash, a noise and a blast within 5 m. It is a plain component,
// not an enemy base, so the player's knife passes it by.
// Creation, the calm cycle and death are in square_head_bomber.cpp; noises,
// hits, the charge and the blast in square_head_bomber_attack.cpp.
#include <vector>

#include "core/damage_params.h"
#include "core/timer.h"
#include "enemies/enemy_messages.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/quaternion.h"
#include "engine/math/types.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/transform.h"
#include "player/player_messages.h"

namespace korvane {

class MainDamageReciever;

class SquareHeadBomber : public engine::Component {
    KV_COMPONENT(SquareHeadBomber, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<SquareHeadBomber>;

    static constexpr const char* kExplosionParticles = "Prefabs/Particles/BomberExplosion";

    SquareHeadBomber();

    engine::AnimationClip* walkAnimation = nullptr;
    engine::AnimationClip* runAnimation = nullptr;
    engine::AnimationClip* stayAnimation = nullptr;
    engine::AnimationClip* soundReaction = nullptr;  // its length times the startle
    engine::AnimationClip* hit = nullptr;            // its length times the hit reaction
    std::vector<engine::AnimationClip*> turns;       // 0 turns left, 1 right
    engine::AnimationClip* meeleeDeath = nullptr;
    engine::Ref<engine::Transform> spine;
    engine::Ref<engine::Transform> thisTransform;
    engine::Ref<engine::Transform> blobShadow;
    engine::Ref<engine::Animation> thisAnimation;
    VoidFunction currentAction;
    VoidFunction nextAction;  // after a turn on the spot
    Timer lastActionTimer;
    float actionTime = 5;
    bool patrolAutoSearch = true;
    engine::Ref<engine::GameObject> patrolPoints;  // cleared at death
    engine::Ref<engine::Transform> targetObject;
    int enemies = 8448;  // searched by sight and by the pursuit
    bool completelyCalm = true;
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::NavMeshPath path;
    engine::Vector3 nextPoint{0.0f};
    engine::Vector3 destinationPosition{0.0f};
    engine::Quaternion lastRotation = engine::kIdentity;
    float completeTurnTime = 1;
    float turnToPathSpeed = 10;
    engine::Quaternion lookRot = engine::kIdentity;
    bool damageDone = false;
    int damage = 5;                           // of the blow a clip event may ask for
    int level = 512;                          // level geometry
    int viewDistance = 20;                    // m
    engine::Ref<engine::Transform> lightObj;  // the child "Light": the blast's flash
    float explosionRadius = 5;                // m
    const engine::Template* explosionParticles = nullptr;
    int layer = 6400;  // what the blast reaches: the player, hit boxes, dead bodies
    float explosionFalloff = 1.5f;
    bool alreadyExplode = false;  // since its last revival
    float runSpeed = 4;           // 6 from creation on
    float walkSpeed = 1;          // drawn at creation
    engine::Vector3 horizontalVelocity{0.0f};
    engine::Ref<MainDamageReciever> mainDamageRec;
    engine::Ref<engine::AudioSource> audioSrc;
    std::vector<engine::AudioClip*> reactionSounds;
    std::vector<engine::AudioClip*> getHitSounds;
    std::vector<engine::AudioClip*> deathSounds;
    bool enemyMustRun = false;  // the next idle step charges "Player"

    void Awake() override;
    virtual void makeEnemyRun() { enemyMustRun = true; }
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
    virtual void HurtTarget();
    virtual void Navigate(const engine::Vector3& point);
    virtual void SetTurningData();
    virtual float GetYAngle(const engine::Vector3& a, const engine::Vector3& b);
    virtual void TurningToPath();
    virtual bool TurnedToPath();
    virtual void SetRandomActionTime(float min, float max);
    virtual void WalkAnimationController();
    virtual bool FoundEnemyToPursuit();
    virtual void KillMain();
    virtual void MainRevive();
    virtual void LoudSphere(float radius);
    virtual bool RotateToTarget();
    virtual void SetPatrolPoints();
    virtual bool FoundEnemy();
    virtual void Explode();
    virtual void LightOff();

protected:
    bool Dead() const;
};

}  // namespace korvane
