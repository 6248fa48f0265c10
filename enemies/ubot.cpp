/*
 * Sets up one soldier and drives it frame by frame. Awake finds the surroundings, then
 * OnFirstStart collects the body parts and components, hands the settings on to animation, gun and
 * health, and may enter the first state. From then on Update calls whatever method currentAction
 * holds, and the states change that delegate themselves. The small helpers at the end let the
 * states use the agent, the animation and the health without testing for a missing component each
 * time.
 */
#include "enemies/ubot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/object_pools.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/enemy_messages.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/math/vector.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "player/player_messages.h"

namespace korvane {

namespace {
constexpr const char* kMaskPath = "metarig/hips/spine/chest/neck/head/Mask";
constexpr const char* kHeadPath = "metarig/hips/spine/chest/neck/head";
constexpr const char* kGunHolderPath = "metarig/hips/spine/chest/shoulder_R/upper_arm_R/forearm_R/hand_R/Bone/Weapon";
constexpr const char* kShadowPath = "metarig/BlobShadowProjector";
constexpr float kMovingSpeed = 0.5f;  // m/s; slower counts as standing, for the stuck watch
constexpr float kBesideOffset = 0.3f;
}  // namespace

// The designer's fields; the rest is taken or worked out at run time. The
// states, and the steps a turn or a braked stop may hand on to, are named so
// that logs and tests can tell them. The stabs are routines: a send starts them.
KV_REGISTER(Ubot) {
    t.Field("wasBornInEditor", &Ubot::wasBornInEditor)
        .Field("randomPart", &Ubot::randomPart)
        .Field("weapon", &Ubot::weapon)
        .Field("mask", &Ubot::mask)
        .Field("mute", &Ubot::mute)
        .Field("waitAtStart", &Ubot::waitAtStart)
        .Field("enemies", &Ubot::enemies)
        .Field("attackDistance", &Ubot::attackDistance)
        .Field("walkSpeed", &Ubot::walkSpeed)
        .Field("runSpeed", &Ubot::runSpeed)
        .Field("foes", &Ubot::foes)
        .Field("reaction", &Ubot::reaction)
        .Field("stabReaction", &Ubot::stabReaction)
        .Field("enemyIsWaitingAtPlace", &Ubot::enemyIsWaitingAtPlace)
        .Field("enemyMustRun", &Ubot::enemyMustRun)
        .Method(kHearSound, &Ubot::HearSound)
        .Method(kGetHit, &Ubot::GetHit)
        .Method(kRunFromGrenade, &Ubot::RunFromGrenade)
        .Method(kBackStab, &Ubot::BackStab)
        .Method(kFrontStab, &Ubot::FrontStab);
    KV_STATE(Ubot, Wait);
    KV_STATE(Ubot, Idle);
    KV_STATE(Ubot, Idling);
    KV_STATE(Ubot, Patroling);
    KV_STATE(Ubot, Confusion);
    KV_STATE(Ubot, RunOnSound);
    KV_STATE(Ubot, RunningToSoundSource);
    KV_STATE(Ubot, Pursuiting);
    KV_STATE(Ubot, RunOnProbablisticVector);
    KV_STATE(Ubot, AimingProcess);
    KV_STATE(Ubot, InAiming);
    KV_STATE(Ubot, FindingReloadPlace);
    KV_STATE(Ubot, Hiding);
    KV_STATE(Ubot, Reloading);
    KV_STATE(Ubot, TurningToTarget);
    KV_STATE(Ubot, GettingHit);
    KV_STATE(Ubot, TurningToPath);
    KV_STATE(Ubot, StoppingFromRun);
}

// Wait has an empty body, so both delegates can be called before Awake has run.
Ubot::Ubot() {
    currentAction.Set(this, &Ubot::Wait);
    nextAction.Set(this, &Ubot::Wait);
}

// OnFirstStart comes last because it may enter Idle at once, and by then the patrol group, the
// pool and the collider have been looked up.
void Ubot::Awake() {
    ProtoEnemy::Awake();
    currentAction.Set(this, &Ubot::Wait);
    nextAction.Set(this, &Ubot::Wait);
    // Spawned soldiers share their template's name; the number tells them apart.
    gameObject()->SetName(fmt::format("{} {}", gameObject()->name(), gameObject()->GetInstanceID()));
    stabRotationTimer = Timer();
    thisCollider = GetComponent<engine::Collider>();
    SetPatrolPoints();
    // Without a "_global" object the pool reference stays empty, so its users must check it.
    if (engine::GameObject* global = engine::GameObject::Find("_global"))
        globalPool = global->GetComponent<ObjectPools>();
    thisTransform = transform();
    OnFirstStart();
}

// Parts set by the designer win; the fixed paths are searched only for those left empty.
void Ubot::OnFirstStart() {
    engine::Transform* self = transform();
    if (!randomPart) randomPart = self->Find(kMaskPath);
    if (engine::Transform* part = randomPart.TryGet()) {
        randomPartMeshFilter = part->GetComponent<engine::MeshFilter>();
        // An empty list keeps the head the template has.
        if (auto* filter = randomPartMeshFilter.TryGet(); filter && !mask.empty())
            filter->SetSharedMesh(mask[engine::Random::Range(0, static_cast<int>(mask.size()))]);
    }
    // Only the holder's first child is taken as the gun model. An empty holder leaves `weapon`
    // unset, and the hand-over to gun and health below is skipped.
    if (!weapon) {
        engine::Transform* holder = self->Find(kGunHolderPath);
        if (holder != nullptr && holder->childCount() > 0) weapon = holder->GetChild(0);
    }
    blobShadow = self->Find(kShadowPath);
    head = self->Find(kHeadPath);

    lastDisturbTime = Timer();
    lastMoveTimer = Timer();
    lastTimeEnemyWasSeen = Timer();
    lastStuckTime = Timer();
    aniManager = GetComponent<UbotAnimation>();
    weaponScript = GetComponent<UbotWeapon>();
    mainDamageRec = GetComponent<MainDamageReciever>();
    navAgent = GetComponent<engine::NavMeshAgent>();
    soundManager = GetComponent<AISoundManager>();
    path = engine::NavMeshPath();
    KV_WARN_IF(!navAgent, "{} has no navigation agent: it stands where it is", gameObject()->name());

    // The tag is worked out from `foes` here, so changing `foes` afterwards does not by itself
    // change the tag.
    gameObject()->SetTag(std::string(OwnTag(foes)));
    if (auto* ani = aniManager.TryGet()) {
        ani->ManualSetup();
        ani->walkSpeed = walkSpeed;
        ani->runSpeed = runSpeed;
    }
    // Without a gun model of its own the gun keeps the one it was given.
    if (weapon) {
        if (auto* gun = weaponScript.TryGet()) gun->weapon = weapon;
        if (auto* rec = mainDamageRec.TryGet()) rec->weapon = weapon;
    }
    if (auto* rec = mainDamageRec.TryGet()) rec->wasBornInEditor = wasBornInEditor;
    // Asked only after ManualSetup has run above. Without an animation component the default of 2
    // s for half a turn stays.
    if (auto* ani = aniManager.TryGet()) completeTurnTime = ani->GetTurnTime();
    // With waitAtStart the soldier stays in Wait, set in Awake, until something else changes its
    // state.
    if (!waitAtStart) Idle();
}

// Death stops only the state; the stab slide and the motion check below go on for a dead body.
void Ubot::Update() {
    if (!Dead()) currentAction();
    if (stabInProcess) LerpingPosRot();
    engine::NavMeshAgent* agent = Agent();
    // Measured after the state has run. The comparison is strict: 0.6 m/s is motion, exactly 0.5
    // is standing.
    inMotion = agent != nullptr && engine::Magnitude(agent->velocity()) > kMovingSpeed;
    if (inMotion) {
        checkingIfStuck = false;
        // Reset on each moving frame, so the timer counts from the last motion.
        lastStuckTime.Reset();
    } else if (currentAction == &Ubot::Patroling) {
        CheckIfStuck();
    }
}

// Does not store the point: ArrivedAtPosition measures to destinationPosition, which the caller
// must set itself.
void Ubot::Navigate(const engine::Vector3& point) {
    engine::NavMeshAgent* agent = Agent();
    if (agent != nullptr && agent->enabled()) agent->SetDestination(point);
}

// A straight line that includes height, not the length of the path: a goal 3 m overhead is not
// reached with a distance of 2.
bool Ubot::ArrivedAtPosition(float distance) {
    return engine::Distance(transform()->position(), destinationPosition) < distance;
}

// Unsigned, 0 to 180 degrees, so it does not tell left from right. Height is dropped first: (0, 5,
// 1) and (1, -2, 0) become (0, 0, 1) and (1, 0, 0), their dot product is 0 and the result is 90.
float Ubot::GetYAngle(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector3 a(from.x, 0, from.z), b(to.x, 0, to.z);
    const float lengths = engine::Magnitude(a) * engine::Magnitude(b);
    // A zero or purely vertical direction has no heading; returning here avoids dividing by zero.
    if (lengths < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
    return std::acos(std::clamp(engine::Dot(a, b) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

void Ubot::SetAgentEnabled(bool on) {
    if (engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(on);
}

void Ubot::StopAgent() {
    engine::NavMeshAgent* agent = Agent();
    if (agent != nullptr && agent->enabled()) agent->Stop();
}

void Ubot::ResumeAgent() {
    engine::NavMeshAgent* agent = Agent();
    if (agent != nullptr && agent->enabled()) agent->Resume();
}

// Written to a disabled agent too, so the speed can be set before the agent is switched on.
void Ubot::SetAgentSpeed(float speed) {
    if (engine::NavMeshAgent* agent = Agent()) agent->speed = speed;
}

// The agent's actual velocity, not its speed setting, so a soldier held up on its way reads as
// slow.
float Ubot::AgentSpeed() const {
    engine::NavMeshAgent* agent = Agent();
    return agent != nullptr ? engine::Magnitude(agent->velocity()) : 0.0f;
}

float Ubot::StateLength(engine::Name state) const {
    UbotAnimation* ani = aniManager.TryGet();
    engine::Animation* anim = ani != nullptr ? ani->thisAnimation.TryGet() : nullptr;
    const engine::AnimationState* s = anim != nullptr ? anim->GetState(state) : nullptr;
    return s != nullptr ? s->length() : 0.0f;
}

// The side turns with the body: at (10, 0, 5) with its right along x, the point is (10.3, 0, 5).
engine::Vector3 Ubot::Beside(engine::Transform* body) { return body->position() + kBesideOffset * body->right(); }

// Switches the animation component's own delegate; the soldier's currentAction is not touched.
void Ubot::SetAnimationAimed(bool aimed) {
    if (UbotAnimation* ani = aniManager.TryGet())
        ani->currentAnimation.Set(ani, aimed ? &UbotAnimation::Aimed : &UbotAnimation::Free);
}

bool Ubot::Dead() const {
    MainDamageReciever* rec = mainDamageRec.TryGet();
    return rec != nullptr && rec->dead;
}

}  // namespace korvane
