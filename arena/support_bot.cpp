/*
 * Drives an ally that follows the player, and handles its clips, hits, falls and death. Each frame
 * Update runs the state held in currentAction and then fits the walk and run clips to the agent's
 * speed. In arena mode a kill with lives left leads through FallingDown, StayDown and StandUp back
 * to Idle, all timed by lastMoveTimer; otherwise KillMain parks the bot in Wait and removes it.
 * The arena flag is held both here and in the damage receiver, and the two have to change
 * together.
 */
#include "arena/support_bot.h"

#include "arena/arena_status.h"
#include "arena/support_messages.h"
#include "core/level_control.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/enemy_messages.h"
#include "enemies/main_damage_reciever.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "player/player_messages.h"

namespace korvane {

namespace {
constexpr float kDefaultFade = 0.3f;
constexpr float kHitFade = 0.1f;
constexpr float kStandUpFade = 0.1f;
constexpr float kRemovedAfter = 5;  // s after a death for good
constexpr float kWalkMargin = 0.1f;
constexpr float kStandingSpeed = 0.2f;
constexpr float kWalkClipFactor = 1.5f;

// The clips' animation layers.
enum Layer {
    kStayLayer = 0,
    kRunLayer = 1,
    kWalkLayer = 2,
    kAimLayer = 5,
    kShootLayer = 6,
    kReloadLayer = 7,
    kHitLayer = 40,
    kDownLayer = 41
};
}  // namespace

// The designer's fields; the rest is found or worked out at run time. The
// states are named so that logs and tests can tell them.
KV_REGISTER(SupportBot) {
    t.Field("stayAnimation", &SupportBot::stayAnimation)
        .Field("walkAnimation", &SupportBot::walkAnimation)
        .Field("runAnimation", &SupportBot::runAnimation)
        .Field("getHitAnimations", &SupportBot::getHitAnimations)
        .Field("playerStabAnimation", &SupportBot::playerStabAnimation)
        .Field("fallDownAnimation", &SupportBot::fallDownAnimation)
        .Field("stayDownAnimation", &SupportBot::stayDownAnimation)
        .Field("standUpAnimation", &SupportBot::standUpAnimation)
        .Field("enemies", &SupportBot::enemies)
        .Field("walkSpeed", &SupportBot::walkSpeed)
        .Field("runSpeed", &SupportBot::runSpeed)
        .Field("animationSpeedcorrection", &SupportBot::animationSpeedcorrection)
        .Field("runAnimationSpeedcorrection", &SupportBot::runAnimationSpeedcorrection)
        .Field("viewDistance", &SupportBot::viewDistance)
        .Field("attackDistance", &SupportBot::attackDistance)
        .Field("aimAnimation", &SupportBot::aimAnimation)
        .Field("shootAnimation", &SupportBot::shootAnimation)
        .Field("reloadAnimation", &SupportBot::reloadAnimation)
        .Field("spine", &SupportBot::spine)
        .Field("weapon", &SupportBot::weapon)
        .Field("weaponSound", &SupportBot::weaponSound)
        .Field("weaponReloadSound", &SupportBot::weaponReloadSound)
        .Field("damage", &SupportBot::damage)
        .Field("disaccuracy", &SupportBot::disaccuracy)
        .Field("customFireRate", &SupportBot::customFireRate)
        .Field("arenaMode", &SupportBot::arenaMode)
        .Field("livesCount", &SupportBot::livesCount)
        .Method(kTurnArenaMode, &SupportBot::TurnArenaMode)
        .Method(kTurretMode, &SupportBot::TurretMode)
        .Method(kGetHit, &SupportBot::GetHit)
        .Method(kBloodyKill, &SupportBot::BloodyKill)
        .Method(kFrontStab, &SupportBot::FrontStab)
        .Method(kBackStab, &SupportBot::BackStab)
        .Method(kHurtTarget, &SupportBot::HurtTarget);
    KV_STATE(SupportBot, Wait);
    KV_STATE(SupportBot, Idling);
    KV_STATE(SupportBot, FollowingPlayer);
    KV_STATE(SupportBot, StayAndShoot);
    KV_STATE(SupportBot, FallingDown);
    KV_STATE(SupportBot, StayDown);
    KV_STATE(SupportBot, StandUp);
}

// Update calls currentAction without a test, so it is given a state from construction on.
SupportBot::SupportBot() { currentAction.Set(this, &SupportBot::Wait); }

// LegacyAwake comes last, when the clips and component references are already in place.
void SupportBot::Awake() {
    currentAction.Set(this, &SupportBot::Wait);
    AssignAnimations();
    AssignOwnVariables();
    LegacyAwake();
}

void SupportBot::AssignAnimations() {
    thisAnimation = GetComponent<engine::Animation>();
    engine::Animation* ani = thisAnimation.TryGet();
    KV_FAIL_IF(ani == nullptr, , "support bot '{}' has no Animation: it moves without clips", gameObject()->name());
    // Registers one clip and returns its state. An unset clip gives null and is skipped, so a
    // designer may leave any of them empty. The clip's name is the key by which CrossFade, Blend
    // and the walk controller find it later.
    auto add = [ani](engine::AnimationClip* clip, int layer) -> engine::AnimationState* {
        if (clip == nullptr) return nullptr;
        ani->AddClip(clip);
        engine::AnimationState& state = ani->State(engine::Name(clip->name()));
        state.SetLayer(layer);
        return &state;
    };
    if (add(stayAnimation, kStayLayer)) ani->CrossFade(engine::Name(stayAnimation->name()), kDefaultFade);
    add(runAnimation, kRunLayer);
    add(walkAnimation, kWalkLayer);
    add(aimAnimation, kAimLayer);
    add(shootAnimation, kShootLayer);
    // Confines the reload clip to the spine, so that the legs can go on walking or running
    // meanwhile.
    if (engine::AnimationState* reload = add(reloadAnimation, kReloadLayer))
        if (engine::Transform* bone = spine.TryGet()) reload->AddMixingTransform(bone, true);
    // Additive hits are laid over the current pose instead of replacing it, so a hit does not
    // interrupt a walk or a shot.
    for (engine::AnimationClip* clip : getHitAnimations)
        if (engine::AnimationState* hit = add(clip, kHitLayer)) hit->SetBlendMode(engine::AnimationBlendMode::Additive);
    add(fallDownAnimation, kDownLayer);
    add(stayDownAnimation, kDownLayer);
    add(standUpAnimation, kDownLayer);
}

void SupportBot::AssignOwnVariables() {
    mainDamageRec = GetComponent<MainDamageReciever>();
    navAgent = GetComponent<engine::NavMeshAgent>();
    soundManager = GetComponent<AISoundManager>();
    thisTransform = transform();
    sound = GetComponent<engine::AudioSource>();
    // Passes on the designer's setting; TurnArenaMode and KillMain keep the receiver's copy in
    // step afterwards.
    if (auto* rec = mainDamageRec.TryGet()) rec->arenaMode = arenaMode;
    lastActionTimer = Timer();
    directions.assign(1, engine::Vector3(0.0f));
    if (engine::Transform* gun = weapon.TryGet()) {
        // The child names are fixed by the gun's model: "Muzzle" must carry a Renderer and "Flash"
        // a Light. Either may be missing, which costs only the picture.
        muzzle = gun->Find("Muzzle");
        fleshLight = gun->Find("Flash");
        if (engine::Transform* m = muzzle.TryGet()) muzzleRenderer = m->GetComponent<engine::Renderer>();
        if (engine::Transform* f = fleshLight.TryGet()) flash = f->GetComponent<engine::Light>();
    }
    KV_WARN_IF(!muzzleRenderer || !flash, "support bot '{}' has no gun with \"Muzzle\" and \"Flash\": it fires unseen",
               gameObject()->name());
}

void SupportBot::Start() {
    // The follow target and running speed are set before Idle starts the behaviour that relies on
    // them.
    setBotUp();
    LegacyStart();
    Idle();
}

void SupportBot::setBotUp() {
    FindFollowTarget();
    if (auto* agent = navAgent.TryGet()) agent->speed = runSpeed;
}

void SupportBot::FindFollowTarget() {
    engine::GameObject* player = LevelControl::player.get();
    followTarget = player ? player->transform() : nullptr;
    KV_WARN_IF(!player, "support bot '{}' finds no player to follow", gameObject()->name());
}

void SupportBot::Update() {
    // The state goes first, since it may stop or redirect the agent; the clips are then chosen
    // from the velocity read afterwards.
    currentAction();
    WalkAnimationController();
}

void SupportBot::WalkAnimationController() {
    engine::NavMeshAgent* agent = navAgent.TryGet();
    horizontalVelocity = agent ? agent->velocity() : engine::Vector3(0.0f);
    const float s = engine::Magnitude(horizontalVelocity);
    engine::Animation* ani = thisAnimation.TryGet();
    auto state = [ani](const engine::AnimationClip* clip) -> engine::AnimationState* {
        return ani && clip ? ani->GetState(engine::Name(clip->name())) : nullptr;
    };
    // With walkSpeed 2 and runSpeed 5, a speed of 4 is above 2.1 and blends the run clip at weight
    // 4 / 5 = 0.8. A speed of 1.5 plays the walk clip at full weight, and 0.2 or less fades both
    // out. The margin keeps small variations around walkSpeed from starting the run clip. Both
    // speeds are divisors and must not be 0.
    if (s > walkSpeed + kWalkMargin) {
        if (engine::AnimationState* run = state(runAnimation)) run->SetSpeed(s / runSpeed * animationSpeedcorrection);
        Blend(runAnimation, s / runSpeed, 0.2f);
        Blend(walkAnimation, 0, 0.4f);
    } else if (s > kStandingSpeed) {
        if (engine::AnimationState* walk = state(walkAnimation))
            walk->SetSpeed(runAnimationSpeedcorrection * (s / walkSpeed * kWalkClipFactor));
        Blend(walkAnimation, 1, 0.5f);
        Blend(runAnimation, 0, 0.2f);
    } else {
        if (AISoundManager* voice = soundManager.TryGet()) voice->autoplaySteps = false;
        Blend(runAnimation, 0, 0.2f);
        Blend(walkAnimation, 0, 0.4f);
    }
}

void SupportBot::TurnArenaMode() {
    arenaMode = true;
    if (auto* rec = mainDamageRec.TryGet()) rec->arenaMode = true;
}

// With livesCount 2 in arena mode, the first two kills only knock the bot down, and StandUp takes
// a life each time. The third finds 0, turns arena mode off and goes on to the final death.
// Outside arena mode the lives are not used and the first kill is final.
void SupportBot::KillMain() {
    MainDamageReciever* rec = mainDamageRec.TryGet();
    if (arenaMode && livesCount > 0) {
        // A bot struck down in mid-shot would otherwise lie there with its muzzle picture showing.
        if (auto* picture = muzzleRenderer.TryGet()) picture->SetEnabled(false);
        FallDown();
        if (AISoundManager* voice = soundManager.TryGet()) voice->DieSound();
        return;
    }
    if (livesCount == 0) {
        arenaMode = false;
        if (rec) rec->arenaMode = false;
    }
    // A bot already marked dead gets no second death sound and no second removal.
    if (rec && rec->dead) return;
    if (AISoundManager* voice = soundManager.TryGet()) voice->DieSound();
    currentAction.Set(this, &SupportBot::Wait);
    // Stopping has to come before disabling, because StopAgent ignores an agent that is no longer
    // enabled.
    StopAgent();
    SetAgentEnabled(false);
    CancelInvoke();
    engine::Destroy(gameObject(), kRemovedAfter);
}

// Starts the timer that FallingDown measures the clip against. Cancelling the pending invokes
// keeps actions planned while standing from running on the ground.
void SupportBot::FallDown() {
    lastMoveTimer.Reset();
    currentAction.Set(this, &SupportBot::FallingDown);
    CrossFade(fallDownAnimation, 0);
    StopAgent();
    SetAgentEnabled(false);
    CancelInvoke();
}

void SupportBot::FallingDown() {
    // Waits out the clip. With no clip set the length is 0, so the state moves on as soon as any
    // time has passed.
    if (lastMoveTimer.Seconds() <= ClipLength(fallDownAnimation)) return;
    CrossFade(stayDownAnimation, 0);
    currentAction.Set(this, &SupportBot::StayDown);
}

void SupportBot::StayDown() {
    // Checked each frame: the bot stays down until the wave is over, however long that takes.
    if (ArenaStatus::waveInProgress) return;
    lastMoveTimer.Reset();
    currentAction.Set(this, &SupportBot::StandUp);
    CrossFade(standUpAnimation, kStandUpFade);
    Blend(stayDownAnimation, 0, kStandUpFade);
}

void SupportBot::StandUp() {
    if (lastMoveTimer.Seconds() <= ClipLength(standUpAnimation)) return;
    // Health returns only when the clip has ended, not when the bot begins to rise.
    if (MainDamageReciever* rec = mainDamageRec.TryGet()) {
        rec->SetPhysicsOff();
        rec->health = rec->defaultHealth;
    }
    SetAgentEnabled(true);
    // The life is paid on standing up, not on falling, so livesCount still includes it while the
    // bot lies down.
    --livesCount;
    Idle();
}

// Gives back movement only; state, health and lives stay as they are.
void SupportBot::MainRevive() { SetAgentEnabled(true); }

// Shows and voices the hit but takes no health. The attacker is ignored, so the bot does not turn
// on whoever struck it.
void SupportBot::GetHit(engine::Transform* /*attacker*/) {
    if (MainDamageReciever* rec = mainDamageRec.TryGet(); rec && rec->dead) return;
    KV_FAIL_IF(getHitAnimations.empty(), , "support bot '{}' has no hit clips", gameObject()->name());
    // The upper end must be exclusive, as the result is used directly as an index: 3 clips allow 0
    // to 2.
    const int pick = engine::Random::Range(0, static_cast<int>(getHitAnimations.size()));
    CrossFade(getHitAnimations[static_cast<std::size_t>(pick)], kHitFade);
    if (AISoundManager* voice = soundManager.TryGet()) voice->HitSound();
}

void SupportBot::HurtTarget() {
    engine::Transform* target = targetObject.TryGet();
    if (target == nullptr) return;
    constexpr float kReach = 2;
    constexpr float kPush = 50;
    // Distance is measured at the moment of the blow, so a target that has stepped away is spared;
    // exactly 2 already counts as out of reach.
    if (engine::Distance(transform()->position(), target->position()) >= kReach) return;
    if (AISoundManager* voice = soundManager.TryGet()) voice->MeleeHit();
    // The hit point lies 1.5 above the target's position, at body height rather than at its feet.
    target->gameObject()->SendMessage(
        kGetDamage,
        DamageParams(transform(), target->position() + engine::Vector3(0, 1.5f, 0), kPush, static_cast<float>(damage)));
}

void SupportBot::TurnCollidersOff() { SetCollidersEnabled(false); }

// Also switches on a collider that was off before.
void SupportBot::TurnCollidersOn() { SetCollidersEnabled(true); }

// Covers the colliders of the whole hierarchy, not just the one on the bot itself.
void SupportBot::SetCollidersEnabled(bool enabled) {
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>()) c->SetEnabled(enabled);
}

// Disabling the bot destroys it, so it cannot be switched off for a while and back on.
// SetAgentEnabled touches only the agent and does not lead here.
void SupportBot::OnDisable() { engine::Destroy(gameObject()); }

// Tolerates a missing Animation or clip, which lets the states name their clips without testing
// them first.
void SupportBot::CrossFade(const engine::AnimationClip* clip, float fade) {
    if (engine::Animation* ani = thisAnimation.TryGet(); ani && clip) ani->CrossFade(engine::Name(clip->name()), fade);
}

void SupportBot::Blend(const engine::AnimationClip* clip, float weight, float fade) {
    if (engine::Animation* ani = thisAnimation.TryGet(); ani && clip)
        ani->Blend(engine::Name(clip->name()), weight, fade);
}

float SupportBot::ClipLength(const engine::AnimationClip* clip) const { return clip ? clip->length() : 0.0f; }

void SupportBot::StopAgent() {
    // The test allows calls after the agent has been switched off, as when a bot that is already
    // down is finished for good.
    if (engine::NavMeshAgent* agent = navAgent.TryGet(); agent && agent->isActiveAndEnabled()) agent->Stop();
}

void SupportBot::SetAgentEnabled(bool enabled) {
    if (engine::NavMeshAgent* agent = navAgent.TryGet()) agent->SetEnabled(enabled);
}

}  // namespace korvane
