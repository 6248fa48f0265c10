/*
 * Builds the bomber and runs its calm cycle, its turns, its death and its revival. Awake resolves
 * children and components, then Start adds the clips and enters Idle, after which Update calls
 * whichever step currentAction holds. Idling and walking take turns by lastActionTimer and
 * actionTime until a sighting or an ordered run starts the pursuit. Most steps hand the whole
 * object to the shared functions in creature, which work on its public fields, so those fields are
 * the state that all the steps have in common.
 */
#include "enemies/square_head_bomber.h"

#include "core/core_messages.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/square_head_steps.h"
#include "engine/base/random.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

namespace {
constexpr const char* kLightPath = "Light";
constexpr float kChargeSpeed = 6;  // m/s
}  // namespace

// The designer's clips, sounds and blast values. Not an enemy base, so it
// binds the damage model's and the level core's messages itself; it has no
// answer to "makeEnemyWait". "HurtTarget" and "LightOff" are for clip events
// and its own flash.
KV_REGISTER(SquareHeadBomber) {
    // Values left out of this list, such as viewDistance, damage, layer and explosionFalloff, are
    // not bound here and start from the defaults in the header.
    t.Field("walkAnimation", &SquareHeadBomber::walkAnimation)
        .Field("runAnimation", &SquareHeadBomber::runAnimation)
        .Field("stayAnimation", &SquareHeadBomber::stayAnimation)
        .Field("soundReaction", &SquareHeadBomber::soundReaction)
        .Field("hit", &SquareHeadBomber::hit)
        .Field("turns", &SquareHeadBomber::turns)
        .Field("meeleeDeath", &SquareHeadBomber::meeleeDeath)
        .Field("enemies", &SquareHeadBomber::enemies)
        .Field("completelyCalm", &SquareHeadBomber::completelyCalm)
        .Field("damageDone", &SquareHeadBomber::damageDone)
        .Field("level", &SquareHeadBomber::level)
        .Field("explosionRadius", &SquareHeadBomber::explosionRadius)
        .Field("alreadyExplode", &SquareHeadBomber::alreadyExplode)
        .Field("reactionSounds", &SquareHeadBomber::reactionSounds)
        .Field("getHitSounds", &SquareHeadBomber::getHitSounds)
        .Field("deathSounds", &SquareHeadBomber::deathSounds)
        .Field("enemyMustRun", &SquareHeadBomber::enemyMustRun)
        .Method(kMakeEnemyRun, &SquareHeadBomber::makeEnemyRun)
        .Method(kHearSound, &SquareHeadBomber::HearSound)
        .Method(kGetHit, &SquareHeadBomber::GetHit)
        .Method(kKillMain, &SquareHeadBomber::KillMain)
        .Method(kMainRevive, &SquareHeadBomber::MainRevive)
        .Method(kFrontStab, &SquareHeadBomber::FrontStab)
        .Method(kBackStab, &SquareHeadBomber::BackStab)
        .Method(kHurtTarget, &SquareHeadBomber::HurtTarget)
        .Method(kLightOff, &SquareHeadBomber::LightOff);
    // The step methods that currentAction and nextAction can hold. A new step gets its line here
    // beside the others.
    KV_STATE(SquareHeadBomber, Wait);
    KV_STATE(SquareHeadBomber, IdlingProcess);
    KV_STATE(SquareHeadBomber, WalkAroundProcess);
    KV_STATE(SquareHeadBomber, TurningToPath);
    KV_STATE(SquareHeadBomber, Confusion);
    KV_STATE(SquareHeadBomber, GettingHit);
    KV_STATE(SquareHeadBomber, Pursuiting);
}

// Both delegates hold a callable step from construction on. Awake sets the same pair again,
// replacing whatever they held by then.
SquareHeadBomber::SquareHeadBomber() {
    currentAction.Set(this, &SquareHeadBomber::IdlingProcess);
    nextAction.Set(this, &SquareHeadBomber::IdlingProcess);
}

void SquareHeadBomber::Awake() {
    currentAction.Set(this, &SquareHeadBomber::IdlingProcess);
    nextAction.Set(this, &SquareHeadBomber::IdlingProcess);
    explosionParticles = engine::Resources::Load<engine::Template>(kExplosionParticles);
    KV_WARN_IF(explosionParticles == nullptr, "{} has no \"{}\": it explodes unseen", gameObject()->name(),
               kExplosionParticles);
    // The flash child is optional: lightObj is read through TryGet wherever it is used in this
    // class.
    lightObj = transform()->Find(kLightPath);
    thisAnimation = GetComponent<engine::Animation>();
    thisTransform = transform();
    audioSrc = GetComponent<engine::AudioSource>();
    mainDamageRec = GetComponent<MainDamageReciever>();
    navAgent = GetComponent<engine::NavMeshAgent>();
    lastActionTimer = Timer();
    blobShadow = transform()->Find(creature::kShadowPath);
    spine = transform()->Find(creature::kSpinePath);
    path = engine::NavMeshPath();
    // The draw gives each bomber its own walking pace of about 1 m/s. The charge speed is not
    // drawn: 6 replaces the header's 4.
    walkSpeed = engine::Random::Range(0.8f, 1.2f);
    runSpeed = kChargeSpeed;
    // The search starts from the bomber's own position, so it gets the group nearest to where it
    // was created.
    SetPatrolPoints();
}

// The clips must be on the Animation before Idle, because Idle passes stayAnimation on to be
// played.
void SquareHeadBomber::Start() {
    AssignAnimations();
    Idle();
}

void SquareHeadBomber::Update() {
    // Death freezes the state machine here, whatever step currentAction still holds. The walk
    // animation is updated for the dead as well.
    if (!Dead()) currentAction();
    WalkAnimationController();
}

void SquareHeadBomber::AssignAnimations() {
    engine::Animation* anim = thisAnimation.TryGet();
    creature::AddClip(anim, stayAnimation, creature::kStayLayer);
    for (engine::AnimationClip* clip : turns) {
        creature::AddClip(anim, clip, creature::kStayLayer);
        // Each pass overwrites the time, so the last clip in the list decides it: turns of 0.8 s
        // and 1 s give 1 s. With an empty list the header's 1 s stays.
        completeTurnTime = creature::ClipLength(clip);
    }
    creature::AddClip(anim, walkAnimation, creature::kWalkLayer);
    creature::AddClip(anim, runAnimation, creature::kRunLayer);
    creature::AddClip(anim, soundReaction, creature::kStartleLayer);
    creature::AddClip(anim, hit, creature::kHitLayer);
    creature::AddClip(anim, meeleeDeath, creature::kDeathLayer);
}

void SquareHeadBomber::Idle() { creature::Idle(*this, stayAnimation); }

// makeEnemyRun only raises a flag and this is the step that reads it, so an order that arrives
// during a walk waits for the next idle spell.
void SquareHeadBomber::IdlingProcess() {
    if (enemyMustRun) {
        // Cleared before the player is looked up, so one order gives one attempt whether or not a
        // player exists.
        enemyMustRun = false;
        // Without a player to charge the run is dropped.
        if (engine::GameObject* player = engine::GameObject::Find("Player")) {
            targetObject = player->transform();
            // StartPursuit does no search of its own and steers to destinationPosition, so target
            // and destination must be set before the call.
            destinationPosition = player->transform()->position();
            StartPursuit();
        } else {
            engine::Log::Warning(gameObject()->name() + " must run at the player, but there is no \"Player\"");
        }
    }
    // Sight is checked before time, so a foe spotted in the very frame the idle time runs out is
    // charged instead of ignored for a walk.
    if (FoundEnemy()) StartPursuit();
    else if (lastActionTimer.Seconds() > actionTime) WalkAround();
}

void SquareHeadBomber::WalkAround() {
    // The group is empty if the last search found none or death cleared it, so each new walk tries
    // the search again.
    if (!patrolPoints) SetPatrolPoints();
    // If the shared step returns false, the bomber starts a fresh idle spell instead of walking.
    if (!creature::WalkAround(*this)) Idle();
}

// Only a sighting or the clock ends the walk here; arrival is not tested. With an actionTime of 7
// s it idles once 7 s have passed, wherever it stands.
void SquareHeadBomber::WalkAroundProcess() {
    if (FoundEnemy()) StartPursuit();
    else if (lastActionTimer.Seconds() > actionTime) Idle();
}

// Stores null when the level has no patrol groups; WalkAround copes with that by searching again.
void SquareHeadBomber::SetPatrolPoints() { patrolPoints = creature::NearestPatrolGroup(transform()->position()); }

void SquareHeadBomber::SetTurningData() { creature::SetTurningData(*this); }

bool SquareHeadBomber::TurnedToPath() { return creature::TurnedToPath(*this); }

void SquareHeadBomber::TurningToPath() { creature::TurningToPath(*this); }

// The angle has no sign, so it tells how far apart two directions are but not to which side.
float SquareHeadBomber::GetYAngle(const engine::Vector3& a, const engine::Vector3& b) { return creature::YAngle(a, b); }

void SquareHeadBomber::SetRandomActionTime(float min, float max) { actionTime = engine::Random::Range(min, max); }

void SquareHeadBomber::WalkAnimationController() { creature::WalkAnimationController(*this); }

void SquareHeadBomber::Navigate(const engine::Vector3& point) { creature::Navigate(navAgent, point); }

// Returns false, and leaves the heading alone, when the target is gone.
bool SquareHeadBomber::RotateToTarget() { return creature::TurnTowards(transform(), targetObject.TryGet()); }

void SquareHeadBomber::LoudSphere(float radius) { creature::LoudSphere(transform(), radius); }

bool SquareHeadBomber::Dead() const { return creature::IsDead(mainDamageRec); }

// Unlike the square-head it keeps its tag and its pending flash, and forgets its group.
void SquareHeadBomber::KillMain() {
    // The group is dropped only if the shared step returns true; otherwise this call leaves it as
    // it was.
    if (creature::KillMain(*this)) patrolPoints = nullptr;
}

// The group is chosen anew near the revival spot, and the charge is armed again.
void SquareHeadBomber::MainRevive() {
    // Idle comes last because it replaces the step left over from before death, and by then the
    // clips, the group and the shared state must be ready.
    AssignAnimations();
    SetPatrolPoints();
    creature::ComeBack(*this);
    // Explode returns at once while this is set, so a revived bomber could not blow up again
    // without the reset.
    alreadyExplode = false;
    Idle();
}

// The stabber plays no part: the death looks the same from whichever side the knife comes. The
// returned routine is the shared stab death, given this bomber's one death clip.
engine::Routine SquareHeadBomber::FrontStab(engine::Transform* /*stabber*/) {
    return creature::StabDeath(*this, meeleeDeath);
}

// There is no separate clip for a stab from behind, so it takes the front stab's path.
engine::Routine SquareHeadBomber::BackStab(engine::Transform* stabber) { return FrontStab(stabber); }

}  // namespace korvane
