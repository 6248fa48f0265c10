#pragma once
// The story campaign's human soldier. Its record, defaults and operations in
// their order are all here; the states and steps are still empty, so a
// soldier reads its scene data, answers "makeEnemyWait" and "makeEnemyRun",
// and otherwise stands in `Wait`.
#include <vector>

#include "core/damage_params.h"
#include "core/timer.h"
#include "enemies/enemy_classes.h"
#include "enemies/proto_enemy.h"
#include "enemies/reactions.h"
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
    engine::Ref<MainDamageReciever> mainDamageRec;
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

    void makeEnemyWait() override { enemyIsWaitingAtPlace = true; }
    void makeEnemyRun() override { enemyMustRun = true; }
    virtual void OnFirstStart() {}
    virtual void Wait() {}
    virtual void Idle() {}
    virtual void Idling() {}
    virtual void StartPatrol() {}
    virtual void Patroling() {}
    virtual void HearSound(const SoundParemeters& /*sound*/) {}
    virtual engine::Routine GetConfused();
    virtual void Confusion() {}
    virtual void RunOnSound() {}
    virtual void RunningToSoundSource() {}
    virtual void StartPursuit() {}
    virtual void Pursuiting() {}
    virtual void CalculateProbablisticVector() {}
    virtual void RunOnProbablisticVector() {}
    virtual void AimWeapon() {}
    virtual void AimingProcess() {}
    virtual void InAiming() {}
    virtual void FindSafePlace() {}
    virtual void FindPlaceToReload() {}
    virtual void FindingReloadPlace() {}
    virtual void RunFromGrenade(engine::Transform* /*grenade*/) {}
    virtual void FindPlaceToHide() {}
    virtual void Hiding() {}
    virtual void ReloadWeapon() {}
    virtual void Reloading() {}
    virtual void TurnToTarget(engine::Transform* /*target*/) {}
    virtual void TurningToTarget() {}
    virtual bool RotateToTarget() { return false; }
    virtual void Disaim() {}
    virtual engine::Routine BackStab(engine::Transform* stabber);
    virtual engine::Routine FrontStab(engine::Transform* stabber);
    virtual void GetHit(engine::Transform* /*shooter*/) {}
    virtual void GettingHit() {}
    virtual void Navigate(const engine::Vector3& /*point*/) {}
    virtual bool ArrivedAtPosition(float /*distance*/) { return false; }
    virtual void CheckIfStuck() {}
    virtual bool FoundEnemy() { return false; }
    virtual bool LostEnemy() { return false; }
    virtual float GetYAngle(const engine::Vector3& /*from*/, const engine::Vector3& /*to*/) { return 0; }
    virtual void SetTurningData() {}
    virtual void TurningToPath() {}
    virtual bool TurnedToPath() { return false; }
    virtual bool BotCanHear() { return false; }
    virtual void StopFromRun() {}
    virtual void StoppingFromRun() {}
    virtual void LoudSphere(float /*radius*/) {}
    virtual void SetPatrolPoints() {}
    virtual void LerpPosRot(engine::Transform* /*stabber*/) {}
    virtual void LerpPosRotInv(engine::Transform* /*stabber*/) {}
    virtual void LerpingPosRot() {}
};

}  // namespace korvane
