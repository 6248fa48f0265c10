#pragma once
// The story campaign's human soldier: a current-action machine whose states
// are its virtual methods, so a variant's override runs where the soldier
// stores the state. Life cycle, idle, patrol and the turn on the spot are in
// ubot.cpp and ubot_patrol.cpp, hearing in ubot_hearing.cpp, sight, pursuit,
// firing, reload and hiding in ubot_combat.cpp, hits, stabs, death and
// revival in ubot_hits.cpp.
#include <vector>

#include "core/damage_params.h"
#include "core/timer.h"
#include "enemies/enemy_classes.h"
#include "enemies/proto_enemy.h"
#include "enemies/reactions.h"
#include "engine/anim/animation_clip.h"
#include "engine/math/quaternion.h"
#include "engine/math/types.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/scene/delegate.h"
#include "engine/scene/routine.h"
#include "engine/scene/transform.h"

namespace korvane {

class UbotWeapon;
class UbotAnimation;
class AISoundManager;
class ObjectPools;
class MainDamageReciever;

class Ubot : public ProtoEnemy {
    KV_COMPONENT(Ubot, ProtoEnemy)
public:
    using VoidFunction = engine::VoidFunction<Ubot>;

    Ubot();

    engine::Ref<engine::Transform> thisTransform;
    bool wasBornInEditor = false;  // placed by hand: never joins the respawn line
    engine::Ref<engine::Transform> randomPart;
    engine::Ref<engine::MeshFilter> randomPartMeshFilter;
    engine::Ref<engine::Transform> weapon;  // the gun model in the hand
    std::vector<engine::Mesh*> mask;        // head meshes to pick from
    bool mute = false;
    engine::Ref<UbotWeapon> weaponScript;
    engine::Ref<engine::Transform> blobShadow;
    engine::Ref<UbotAnimation> aniManager;
    engine::Ref<MainDamageReciever> mainDamageRec;  // its `dead` gates the states
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<AISoundManager> soundManager;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::Transform> targetObject;
    bool waitAtStart = false;
    engine::Ref<engine::GameObject> patrolPoints;
    bool inMotion = false;
    bool checkingIfStuck = false;
    Timer lastStuckTime;
    Timer lastMoveTimer;
    Timer lastTimeEnemyWasSeen;
    float randomTime = 0;       // s
    int enemies = 8448;         // the player's layer 8 and living bodies' 13
    float attackDistance = 10;  // m; a gun with a custom fire distance replaces it
    int viewDistance = 20;      // m
    engine::Vector3 lastActionPosition{0.0f};
    engine::Vector3 destinationPosition{0.0f};
    engine::Ref<ObjectPools> globalPool;
    float walkSpeed = 1;  // m/s
    float runSpeed = 3;
    VoidFunction currentAction;
    VoidFunction nextAction;  // after a turn on the spot or a stop from a run
    bool completelyCalm = true;
    Timer lastDisturbTime;
    bool stabInProcess = false;
    engine::Vector3 stabPosition{0.0f};
    engine::Quaternion stabRotation = engine::kIdentity;
    Timer stabRotationTimer;
    engine::Vector3 startStabPosition{0.0f};
    engine::Quaternion startStabRotation = engine::kIdentity;
    engine::NavMeshPath path;
    engine::Quaternion lastRotation = engine::kIdentity;
    float completeTurnTime = 2;  // s for half a turn
    float turnToPathSpeed = 2;   // s the current turn takes
    engine::Quaternion lookRot = engine::kIdentity;
    engine::Vector3 nextPoint{0.0f};
    EnemyClasses foes = EnemyClasses::Swat;
    Reactions reaction = Reactions::Normal;
    StabReactions stabReaction = StabReactions::BothSides;
    engine::Ref<engine::Transform> head;
    bool enemyIsWaitingAtPlace = false;
    bool enemyMustRun = false;

    // The creation step: names, the patrol group, the pools, then `OnFirstStart`.
    void Awake() override;
    engine::AnimationClip* ReturnBackstabAnimation() override;
    engine::AnimationClip* ReturnFrontstabAnimation() override;
    void makeEnemyWait() override { enemyIsWaitingAtPlace = true; }
    void makeEnemyRun() override { enemyMustRun = true; }
    virtual void OnFirstStart();
    // The per-frame step: the state while alive, the stab slide, the stuck watch.
    void Update() override;
    virtual void Wait() {}
    virtual void Idle();
    virtual void Idling();
    virtual void StartPatrol();
    virtual void Patroling();
    virtual void HearSound(const SoundParemeters& sound);
    virtual engine::Routine GetConfused();
    virtual void Confusion();
    virtual void RunOnSound();
    virtual void RunningToSoundSource();
    virtual void StartPursuit();
    virtual void Pursuiting();
    virtual void CalculateProbablisticVector();
    virtual void RunOnProbablisticVector();
    virtual void AimWeapon();
    virtual void AimingProcess();
    virtual void InAiming();
    virtual void FindSafePlace();
    virtual void FindPlaceToReload();
    virtual void FindingReloadPlace();
    virtual void RunFromGrenade(engine::Transform* grenade);
    virtual void FindPlaceToHide();
    virtual void Hiding();
    virtual void ReloadWeapon();
    virtual void Reloading();
    virtual void TurnToTarget(engine::Transform* target);
    virtual void TurningToTarget();
    virtual bool RotateToTarget();
    virtual void Disaim();
    virtual engine::Routine BackStab(engine::Transform* stabber);
    virtual engine::Routine FrontStab(engine::Transform* stabber);
    virtual void GetHit(engine::Transform* shooter);
    virtual void GettingHit();
    virtual void Navigate(const engine::Vector3& point);
    virtual bool ArrivedAtPosition(float distance);
    virtual void CheckIfStuck();
    virtual bool FoundEnemy();
    virtual bool LostEnemy();
    void KillMain() override;
    void MainRevive() override;
    virtual float GetYAngle(const engine::Vector3& from, const engine::Vector3& to);
    virtual void SetTurningData();
    virtual void TurningToPath();
    virtual bool TurnedToPath();
    virtual bool BotCanHear();
    virtual void StopFromRun();
    virtual void StoppingFromRun();
    virtual void LoudSphere(float radius);
    virtual void SetPatrolPoints();
    virtual void LerpPosRot(engine::Transform* stabber);
    virtual void LerpPosRotInv(engine::Transform* stabber);
    virtual void LerpingPosRot();

protected:
    // The agent as the states use it: each does nothing without an agent, and
    // stop and resume only touch an enabled one.
    engine::NavMeshAgent* Agent() const { return navAgent.TryGet(); }
    void SetAgentEnabled(bool on);
    void StopAgent();
    void ResumeAgent();
    void SetAgentSpeed(float speed);
    float AgentSpeed() const;
    // The length of one of the body's animation states; 0 when it has none.
    float StateLength(engine::Name state) const;
    // Where the soldier runs for a body: a step to its right, so it does not
    // run into it.
    static engine::Vector3 Beside(engine::Transform* body);
    void SetAnimationAimed(bool aimed);
    // Faster than walking: a stop from it brakes first.
    bool Running() const;
    // A braked stop when running, then `next`; otherwise `next` at once.
    void BrakeThen(VoidFunction::Method next);
    // `mainDamageRec.dead`, false without a health component.
    bool Dead() const;
    // A knife stab's common start; false on a dead body.
    bool BeginStab(engine::Transform* stabber, bool front);
    // The stab's end: the turn toward the stabber, or death.
    void EndStab(engine::Transform* stabber, bool survives, bool bloodAfterKill);

private:
    // The reload was started by a gun that ran dry in a fight, so the soldier
    // goes back to where the target stood afterwards.
    bool reloadAfterDryGun_ = false;
};

}  // namespace korvane
