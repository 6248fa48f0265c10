/*
 * Runs a melee chaser as a small state machine: Update calls whatever method currentAction holds,
 * then matches the walk and run clips and footsteps to the agent's speed. Following looks for a
 * foe, repaths towards it and starts a strike within reach; the strike lands one hit and returns
 * to Follow. Awake must come before Start, because it finds the components that the rest works
 * through. Each of those is tested before use, so a body lacking one loses that part of its
 * behaviour and keeps the others.
 */
#include "arenabots/arena_bot.h"

#include <cmath>
#include <limits>

#include "core/damage_params.h"
#include "core/level_control.h"
#include "enemies/ai_helper.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/ubot_weapon.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

namespace {
constexpr float kBesideOffset = 0.3f;  // m to the target's right, so the bot does not run into it
constexpr float kSightAngle = 90;
constexpr const char* kFoeTag = "Swat";
// Share of the remaining turn per second: a frame of 0.02 s covers 5 * 0.02 = 0.1 of it.
constexpr float kTurnRate = 5;
constexpr float kRestSpeed = 0.1f;     // m/s; slower counts as standing
constexpr float kStepVolumeSpeed = 6;  // m/s at full step volume
constexpr float kHitHeight = 1.5f;
constexpr float kStrikePush = 50;
constexpr float kStepLineHeight = 1;
}  // namespace

KV_REGISTER(ArenaBot) {
    t.Field("healthMult", &ArenaBot::healthMult)
        .Field("damageMult", &ArenaBot::damageMult)
        .Field("stayAnimation", &ArenaBot::stayAnimation)
        .Field("walkAnimation", &ArenaBot::walkAnimation)
        .Field("runAnimation", &ArenaBot::runAnimation)
        .Field("getHitAnimations", &ArenaBot::getHitAnimations)
        .Field("attackAnimations", &ArenaBot::attackAnimations)
        .Field("frontStabAnimation", &ArenaBot::frontStabAnimation)
        .Field("backStabAnimation", &ArenaBot::backStabAnimation)
        .Field("stepSoundSync", &ArenaBot::stepSoundSync)
        .Field("enemies", &ArenaBot::enemies)
        .Field("level", &ArenaBot::level)
        .Field("stabReaction", &ArenaBot::stabReaction)
        .Field("runSpeed", &ArenaBot::runSpeed)
        .Field("animationSpeedcorrection", &ArenaBot::animationSpeedcorrection)
        .Field("runAnimationSpeedcorrection", &ArenaBot::runAnimationSpeedcorrection)
        .Field("walkSpeed", &ArenaBot::walkSpeed)
        .Field("viewDistance", &ArenaBot::viewDistance)
        .Field("attackDistance", &ArenaBot::attackDistance)
        .Field("defaultDamage", &ArenaBot::defaultDamage)
        .Field("damage", &ArenaBot::damage)
        .Field("expCost", &ArenaBot::expCost)
        .Field("cacheCost", &ArenaBot::cacheCost)
        .Field("mult", &ArenaBot::mult)
        .Method(kGetHit, &ArenaBot::GetHit)
        .Method(kFrontStab, &ArenaBot::FrontStab)
        .Method(kBackStab, &ArenaBot::BackStab)
        .Method(kBloodyKill, &ArenaBot::BloodyKill)
        .Method(kHurtTarget, &ArenaBot::HurtTarget)
        .Method(kGenBlood, &ArenaBot::GenBlood)
        .Method(kFStabProcess, &ArenaBot::FStabProcess)
        .Method(kBStabProcess, &ArenaBot::BStabProcess);
    // The methods that currentAction may hold. Kinds register the states they add in the same way.
    KV_STATE(ArenaBot, Wait);
    KV_STATE(ArenaBot, Following);
    KV_STATE(ArenaBot, MakingSimpleAttack);
    KV_STATE(ArenaBot, GettingHit);
}

// Gives currentAction a valid target from the start, before Awake has run.
ArenaBot::ArenaBot() { currentAction.Set(this, &ArenaBot::Wait); }

// --- life cycle --------------------------------------------------------------

void ArenaBot::Awake() {
    currentAction.Set(this, &ArenaBot::Wait);
    AssignAnimations();
    AssignOwnVariables();
    // Last, because the kinds add their own clips here and AddClip does nothing until
    // AssignAnimations has found the animation component.
    LegacyAwake();
}

void ArenaBot::Start() {
    // Comes before Follow, which needs the target found here to set its first path.
    setBotUp();
    LegacyStart();
    Follow();
}

void ArenaBot::Update() {
    // Stops everything for a dead body, the kinds' LegacyUpdate and the stab slide included.
    if (Dead()) return;
    currentAction();
    WalkAnimationController();
    // Must follow WalkAnimationController, which switches the steps on for a moving bot; this call
    // silences them again while the player has a clear line to it. In the other order a visible
    // bot would be heard.
    BotIsInvisible();
    LegacyUpdate();
    if (stabInProcess) LerpingPosRot();
}

void ArenaBot::ApplyMultiplyers(const engine::Vector2& m) {
    healthMult = m.x;
    damageMult = m.y;
    // Scales the default and not the current health, so repeated calls do not compound, but each
    // one also overwrites wounds already taken.
    if (MainDamageReciever* rec = mainDamageRec.TryGet()) rec->health = m.x * rec->defaultHealth;
    // The fraction is cut off: a default of 5 with a multiplier of 1.5 gives 7.
    damage = static_cast<int>(m.y * static_cast<float>(defaultDamage));
}

void ArenaBot::AssignAnimations() {
    stabRotationTimer = Timer();
    thisAnimation = GetComponent<engine::Animation>();
    engine::Animation* anim = thisAnimation.TryGet();
    // Without an animation component the bot still chases and strikes, as the clip helpers all
    // check for it.
    if (anim == nullptr) return;
    if (stayAnimation != nullptr) {
        anim->AddClip(stayAnimation);
        anim->CrossFade(engine::Name(stayAnimation->name()), 0.3f);
    }
    AddClip(walkAnimation, 2);
    AddClip(runAnimation, 1);
    AddClip(frontStabAnimation, 20);
    AddClip(backStabAnimation, 20);
    for (engine::AnimationClip* clip : getHitAnimations) AddClip(clip, 40);
    for (engine::AnimationClip* clip : attackAnimations)
        if (clip != nullptr) anim->AddClip(clip);
}

void ArenaBot::AssignOwnVariables() {
    weaponScript = GetComponent<UbotWeapon>();
    mainDamageRec = GetComponent<MainDamageReciever>();
    navAgent = GetComponent<engine::NavMeshAgent>();
    soundManager = GetComponent<AISoundManager>();
    thisTransform = transform();
    thisCollider = GetComponent<engine::Collider>();
    searchTimer = Timer();
    lastActionTimer = Timer();
    KV_WARN_IF(!navAgent, "{} has no navigation agent: it stands where it is", gameObject()->name());
}

void ArenaBot::setBotUp() {
    FindTarget();
    SetAgentSpeed(runSpeed);
}

// Makes the player the target again, replacing any hostile body chased before. With no player both
// references are empty, and the bot neither paths nor strikes.
void ArenaBot::FindTarget() {
    engine::GameObject* player = LevelControl::player.TryGet();
    targetObject = player != nullptr ? player->transform() : nullptr;
    playerObject = targetObject;
}

// --- chase -------------------------------------------------------------------

void ArenaBot::FollowTarget() {
    engine::NavMeshAgent* agent = Agent();
    engine::Transform* target = targetObject.TryGet();
    if (agent == nullptr || !agent->isActiveAndEnabled() || target == nullptr) return;
    // A strike leaves the agent stopped, so it has to be resumed before a new destination is of
    // use.
    agent->Resume();
    agent->SetDestination(target->position() + kBesideOffset * target->right());
}

void ArenaBot::Follow() {
    FollowTarget();
    // Set even when FollowTarget could not path, so the chase tries again after kRepathTime.
    currentAction.Set(this, &ArenaBot::Following);
    searchTimer.Reset();
}

// Sight is tested before reach because it may change targetObject, to which the reach is then
// measured. A target within reach but out of sight is chased, not struck.
void ArenaBot::Following() {
    // Only a target in sight is struck; the view check also retargets.
    if (InStraightView() && InAttackRadius()) {
        BotAttack();
    } else if (searchTimer.Seconds() > kRepathTime) {
        // A path leads to where the target stood when it was set, so it is renewed about every 0.5
        // s.
        Follow();
    }
}

bool ArenaBot::InStraightView() {
    if (AIHelper::FoundEnemy(thisTransform.TryGet(), viewDistance, kSightAngle, enemies, kFoeTag)) {
        // The helper leaves its find in a static shared by its callers, so it is taken over at
        // once.
        targetObject = AIHelper::enemy;
        return true;
    }
    // Losing sight of a body turns the chase back to the player.
    FindTarget();
    return false;
}

bool ArenaBot::InAttackRadius() { return TargetDistance() < attackDistance; }

void ArenaBot::BotAttack() { MakeSimpleAttack(); }

// --- strike ------------------------------------------------------------------

void ArenaBot::MakeSimpleAttack() { StartStrike(0.2f); }

void ArenaBot::StartStrike(float fade) {
    engine::AnimationClip* clip = RandomClip(attackAnimations);
    // Leaves before anything has changed, so the current state and path go on.
    if (clip == nullptr) {
        KV_WARN_ONCE_IF(true, "{} has no attack clips: it chases without striking", gameObject()->name());
        return;
    }
    StopAgent();
    // Rearms the single hit that this strike may land.
    damageDone = false;
    if (AISoundManager* voice = soundManager.TryGet()) voice->MeleeGuyAttack(0);
    CrossFade(clip, fade);
    currentAction.Set(this, &ArenaBot::MakingSimpleAttack);
    lastActionTimer.Reset();
}

// With a first clip of 1.2 s the hit comes after 0.6 s and the chase resumes after 1.2 s. One
// frame does at most one of the two, so a long frame still lands the hit and ends the strike on
// the next. An unset first clip counts as 0 s, which makes the hit due almost at once.
void ArenaBot::MakingSimpleAttack() {
    RotateToTarget();
    // The timing always follows the first clip, whichever one plays.
    const float length = Length(FirstClip(attackAnimations));
    const float elapsed = lastActionTimer.Seconds();
    if (!damageDone && elapsed > 0.5f * length) {
        HurtTarget();
        damageDone = true;
    } else if (elapsed > length) {
        Follow();
    }
}

void ArenaBot::HurtTarget() {
    engine::Transform* target = targetObject.TryGet();
    // Distance is measured again at the moment of the hit, against kHurtReach and not
    // attackDistance: a strike begun at 0.9 m still lands if the target has backed off to 1.9 m,
    // but misses at 2 m.
    if (target == nullptr || TargetDistance() >= kHurtReach) return;
    if (AISoundManager* voice = soundManager.TryGet()) voice->MeleeHit();
    const DamageParams hit(transform(), target->position() + engine::Vector3(0, kHitHeight, 0), kStrikePush,
                           static_cast<float>(damage));
    // A target with nothing to receive the message is simply not hurt.
    target->gameObject()->SendMessage(kGetDamage, hit, engine::SendMessageOptions::DontRequireReceiver);
}

bool ArenaBot::RotateToTarget() {
    engine::Transform* target = targetObject.TryGet();
    if (target == nullptr) return false;
    engine::Transform* self = transform();
    const engine::Quaternion look = engine::LookRotation(target->position() - self->position());
    const engine::Quaternion turned = engine::Slerp(self->rotation(), look, kTurnRate * engine::Time::deltaTime());
    const engine::Vector3 angles = self->eulerAngles();
    // Only the heading is taken from the turn; pitch and roll stay, so the bot does not tilt
    // towards a target above or below it.
    self->SetRotation(engine::Euler(angles.x, engine::EulerAngles(turned).y, angles.z));
    return true;
}

// --- locomotion and footsteps ------------------------------------------------

void ArenaBot::WalkAnimationController() {
    engine::NavMeshAgent* agent = Agent();
    // Without an agent the speed is zero, which selects the standing branch below.
    horizontalVelocity = agent != nullptr ? agent->velocity() : engine::Vector3(0.0f);
    const float s = engine::Magnitude(horizontalVelocity);
    AISoundManager* voice = soundManager.TryGet();
    engine::Animation* anim = thisAnimation.TryGet();
    if (s > kRestSpeed) {
        // With the default walkSpeed of 1 the run clip takes over above 1.1 m/s. Its weight and
        // pace grow with speed: at 2 m/s and a runSpeed of 4 the weight is 0.5.
        if (anim != nullptr && s > walkSpeed + kRestSpeed) {
            if (runAnimation != nullptr)
                anim->State(engine::Name(runAnimation->name())).SetSpeed(s / runSpeed * animationSpeedcorrection);
            Blend(runAnimation, s / runSpeed, 0.2f);
            Blend(walkAnimation, 0, 0.4f);
        } else if (anim != nullptr) {
            if (walkAnimation != nullptr)
                anim->State(engine::Name(walkAnimation->name()))
                    .SetSpeed(runAnimationSpeedcorrection * (s / walkSpeed * 1.5f));
            Blend(walkAnimation, 1, 0.5f);
            Blend(runAnimation, 0, 0.2f);
        }
        if (voice != nullptr) {
            voice->autoplaySteps = true;
            voice->stepDelay = stepSoundSync.Evaluate(s);
            // At 3 m/s the change is 0.5.
            voice->volumeChange = s / kStepVolumeSpeed;
        }
    } else {
        if (voice != nullptr) voice->autoplaySteps = false;
        Blend(runAnimation, 0, 0.2f);
        Blend(walkAnimation, 0, 0.4f);
    }
}

bool ArenaBot::BotIsInvisible() {
    engine::Transform* player = playerObject.TryGet();
    if (player == nullptr) return false;
    const engine::Vector3 up(0, kStepLineHeight, 0);
    // True means a wall hides the bot from the player, and the steps stay as the locomotion set
    // them. The line runs 1 m above both positions.
    if (engine::Physics::Linecast(transform()->position() + up, player->position() + up, level)) return true;
    // Steps are heard only from behind a wall.
    if (AISoundManager* voice = soundManager.TryGet()) voice->autoplaySteps = false;
    return false;
}

void ArenaBot::TurnCollidersOff() {
    for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
}

void ArenaBot::TurnCollidersOn() {
    // Earlier states are not remembered: a collider that was off before TurnCollidersOff is on
    // after this.
    for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(true);
}

// --- pieces --------------------------------------------------------------------

bool ArenaBot::Dead() const {
    const MainDamageReciever* rec = mainDamageRec.TryGet();
    return rec != nullptr && rec->dead;
}

void ArenaBot::StopAgent() {
    engine::NavMeshAgent* agent = Agent();
    if (agent != nullptr && agent->enabled()) agent->Stop();
}

void ArenaBot::ResumeAgent() {
    engine::NavMeshAgent* agent = Agent();
    if (agent != nullptr && agent->enabled()) agent->Resume();
}

void ArenaBot::SetAgentEnabled(bool on) {
    // No test for an enabled agent here, unlike stop and resume, since this has to reach a
    // disabled one to switch it on.
    if (engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(on);
}

void ArenaBot::SetAgentSpeed(float speed) {
    if (engine::NavMeshAgent* agent = Agent()) agent->speed = speed;
}

void ArenaBot::AddClip(engine::AnimationClip* clip, int layer) {
    engine::Animation* anim = thisAnimation.TryGet();
    if (clip == nullptr || anim == nullptr) return;
    anim->AddClip(clip);
    anim->State(engine::Name(clip->name())).SetLayer(layer);
}

void ArenaBot::CrossFade(engine::AnimationClip* clip, float fade) {
    engine::Animation* anim = thisAnimation.TryGet();
    if (clip != nullptr && anim != nullptr) anim->CrossFade(engine::Name(clip->name()), fade);
}

void ArenaBot::Blend(engine::AnimationClip* clip, float weight, float fade) {
    engine::Animation* anim = thisAnimation.TryGet();
    if (clip != nullptr && anim != nullptr) anim->Blend(engine::Name(clip->name()), weight, fade);
}

float ArenaBot::Length(const engine::AnimationClip* clip) { return clip != nullptr ? clip->length() : 0.0f; }

engine::AnimationClip* ArenaBot::RandomClip(const std::vector<engine::AnimationClip*>& clips) {
    if (clips.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: three clips give 0 to 2.
    return clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
}

engine::AnimationClip* ArenaBot::FirstClip(const std::vector<engine::AnimationClip*>& clips) {
    return clips.empty() ? nullptr : clips.front();
}

float ArenaBot::TargetDistance() const {
    const engine::Transform* target = targetObject.TryGet();
    // Infinity fails every "closer than" test, so a missing target is never in reach and callers
    // need no check of their own for it.
    if (target == nullptr) return std::numeric_limits<float>::infinity();
    return engine::Distance(transform()->position(), target->position());
}

}  // namespace korvane
