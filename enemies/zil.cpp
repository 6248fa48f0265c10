/*
 * Sets the boss up, runs its frame and lets it wander while calm. Awake finds the components that
 * Start and the states rely on, and Start ends by entering the idle. From then on Update reads the
 * agent's velocity, fits the walk clip and footsteps to it, runs whichever state currentAction
 * holds and refreshes the health bar. The calm states share lastActionTimer and actionTime, so
 * whatever begins a new leg has to restart the one and draw the other.
 */
#include "enemies/zil.h"

#include "core/level_control.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/square_head_steps.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/math/vector.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"

namespace korvane {

namespace {
constexpr float kWanderRadius = 5;  // m round the boss, and how far the mesh may be from the point
constexpr float kStanding = 0.1f;   // m/s
// The mesh query takes a set of areas, so the area's index is turned into a bit.
constexpr int kWalkableMask = 1 << engine::kWalkableArea;
constexpr const char* kBloodSplash = "Prefabs/Particles/BloodOrigin";

// The clip is held by reference, so entries must point at names that outlive the table, as the
// zil_clips constants do.
struct ClipLayer {
    const engine::Name& clip;
    int layer;
};
const ClipLayer kClipLayers[] = {
    {zil_clips::kStay, 0},         {zil_clips::kWalk, 1},          {zil_clips::kStartPanic, 2},
    {zil_clips::kShootRandom, 3},  {zil_clips::kShootDirectly, 3}, {zil_clips::kBreakOut, 3},
    {zil_clips::kStabReaction, 4},
};
}  // namespace

// The scene's values for the boss; its health is its own and not set there.
// It answers noises, hits, stabs and traps' "Kill"; the volley clips' events
// throw, the break-out clip's event strikes, and "CallCutscene" is its own
// call after its death.
KV_REGISTER(Zil) {
    t.Field("walkSpeed", &Zil::walkSpeed)
        .Field("bulletPrefab", &Zil::bulletPrefab)
        .Field("grenadeDrop", &Zil::grenadeDrop)
        .Field("fireSpot", &Zil::fireSpot)
        .Field("bossImage", &Zil::bossImage)
        .Field("bossNameCode", &Zil::bossNameCode)
        .Field("cutscene", &Zil::cutscene)
        .Field("stepSoundSync", &Zil::stepSoundSync)
        .Field("reactionSound", &Zil::reactionSound)
        .Field("backstabSound", &Zil::backstabSound)
        .Method(kHearSound, &Zil::HearSound)
        .Method(kGetDamage, &Zil::GetDamage)
        .Method(kFrontStab, &Zil::FrontStab)
        .Method(kBackStab, &Zil::BackStab)
        .Method(kKill, &Zil::Kill)
        .Method(kMakeSingleShot, &Zil::MakeSingleShot)
        .Method(kSecondShot, &Zil::SecondShot)
        .Method(kHurtTarget, &Zil::HurtTarget)
        .Method(kCallCutscene, &Zil::CallCutscene);
    KV_STATE(Zil, Wait);
    KV_STATE(Zil, IdlingProcess);
    KV_STATE(Zil, WalkAroundProcess);
    KV_STATE(Zil, PanicProcess);
    KV_STATE(Zil, DirectFaiahProcess);
    KV_STATE(Zil, RandomShotProcess);
    KV_STATE(Zil, GetStabbedProcess);
    KV_STATE(Zil, BreakingOutProcess);
}

// Update calls currentAction without a check, so both delegates hold a state from construction on.
Zil::Zil() {
    currentAction.Set(this, &Zil::IdlingProcess);
    nextAction.Set(this, &Zil::IdlingProcess);
}

void Zil::Awake() {
    currentAction.Set(this, &Zil::IdlingProcess);
    nextAction.Set(this, &Zil::IdlingProcess);
    ani = GetComponent<engine::Animation>();
    navAgent = GetComponent<engine::NavMeshAgent>();
    thisTransform = transform();
    soundMngr = GetComponent<AISoundManager>();
    lastActionTimer = Timer();
    path = engine::NavMeshPath();
    bloodSplash = engine::Resources::Load<engine::Template>(kBloodSplash);
    // Comes after the lookups because it works on ani.
    SetupAni();
}

void Zil::SetupAni() {
    engine::Animation* anim = ani.TryGet();
    // Without an animation just the clip setup is skipped; the boss still gets its states and its
    // health bar.
    KV_FAIL_IF(anim == nullptr, , "{} has no animation: the boss stands still", gameObject()->name());
    for (const ClipLayer& c : kClipLayers) anim->State(c.clip).SetLayer(c.layer);
    anim->Play(zil_clips::kStay);
}

void Zil::Start() {
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    if (gui != nullptr) {
        // The code is overwritten by its translation, so this must run once: a second pass would
        // look up the translated text as if it were a code.
        bossNameCode = gui->GetMenuTranslatedString(bossNameCode);
        gui->SetBossHealthBar(bossImage, bossNameCode);
    } else {
        engine::Log::Warning(gameObject()->name() + " has no interface to show its health on");
    }
    // Without a player the target stays empty, and RotateToTarget then leaves the heading alone.
    if (engine::GameObject* player = engine::GameObject::Find("Player")) targetObject = player->transform();
    Idle();
}

void Zil::Update() {
    engine::NavMeshAgent* agent = navAgent.TryGet();
    // Read before FreeAni, which takes the walking speed from it; a boss without an agent counts
    // as standing.
    horizontalVelocity = agent != nullptr ? agent->velocity() : engine::Vector3(0.0f);
    FreeAni();
    currentAction();
    // Comes after the state has run. The bar takes a fraction, so 25 of 100 health gives 0.25.
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->UpdateBossHealth(health / defaultHealth);
}

void Zil::FreeAni() {
    const float s = engine::Magnitude(horizontalVelocity);
    engine::Animation* anim = ani.TryGet();
    AISoundManager* voice = soundMngr.TryGet();
    if (s > kStanding) {
        if (anim != nullptr) {
            // Matches the clip to the ground covered: with a walkSpeed of 2, moving at 1 m/s plays
            // it at half speed. The division needs a walkSpeed above zero.
            anim->State(zil_clips::kWalk).SetSpeed(s / walkSpeed);
            anim->Blend(zil_clips::kWalk, 1, 0.2f);
        }
        if (voice != nullptr) {
            voice->autoplaySteps = true;
            voice->stepDelay = stepSoundSync.Evaluate(s);
            // Steps grow louder with speed: 1.5 m/s gives 0.25 and 6 m/s gives 1.
            voice->volumeChange = s / 6;
        }
    } else {
        if (voice != nullptr) voice->autoplaySteps = false;
        if (anim != nullptr) anim->Blend(zil_clips::kWalk, 0, 0.2f);
    }
}

// Stops the boss where it is and starts a wait of 4 to 6 s. The agent is switched on before its
// path is cleared.
void Zil::Idle() {
    if (engine::NavMeshAgent* agent = navAgent.TryGet()) {
        agent->SetEnabled(true);
        agent->ResetPath();
    }
    lastActionTimer.Reset();
    currentAction.Set(this, &Zil::IdlingProcess);
    if (engine::NavMeshAgent* agent = navAgent.TryGet()) agent->speed = walkSpeed;
    SetRandomActionTime(4, 6);
}

void Zil::IdlingProcess() {
    if (lastActionTimer.Seconds() > actionTime) WalkAround();
}

// The state stays the idle, so every leg picks the next point on time.
void Zil::WalkAround() {
    lastActionTimer.Reset();
    engine::NavMeshAgent* agent = navAgent.TryGet();
    if (agent != nullptr) agent->SetEnabled(true);
    engine::Vector3 point;
    if (agent != nullptr && GetRandomPosition(point)) {
        destinationPosition = point;
        agent->SetDestination(point);
    }
    SetRandomActionTime(4, 6);
}

void Zil::WalkAroundProcess() {
    if (lastActionTimer.Seconds() > actionTime) Idle();
}

// Guesses a spot up to 5 m away in any direction, height included, and moves it to the nearest
// walkable mesh within another 5 m. The result can thus lie up to 10 m from the boss. On failure
// the point is left untouched.
bool Zil::GetRandomPosition(engine::Vector3& point) {
    const engine::Vector3 guess = transform()->position() + engine::Random::InsideUnitSphere() * kWanderRadius;
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(guess, hit, kWanderRadius, kWalkableMask)) return false;
    point = hit.position;
    return true;
}

void Zil::SetRandomActionTime(float from, float to) { actionTime = engine::Random::Range(from, to); }

void Zil::RotateToTarget() {
    engine::Transform* target = targetObject.TryGet();
    if (target == nullptr) return;
    engine::Transform* self = transform();
    // Turns by a share of the remaining angle, so the turn slows as it nears the target: a frame
    // of 0.02 s covers a tenth of what is left.
    lookRot = engine::Slerp(self->rotation(), engine::LookRotation(target->position() - self->position()),
                            engine::Time::deltaTime() * 5);
    creature::ApplyHeading(self, lookRot);
}

}  // namespace korvane
