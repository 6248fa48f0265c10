#pragma once
// The grenade boss of a story level. It keeps its own health (not the damage
// model's), shows the boss bar from its start to its death, wanders while
// calm, and turns every noise, hit or knife stab into a panic and a volley of
// grenades from a launch point its clips move. The player's hand grenades
// hurt it at a fifth, everything else at a fiftieth. Stabbed while calm it
// drops a live grenade and throws at random; stabbed while busy it breaks out
// with a blow. Two seconds after its death it starts the level's cutscene.
// Creation, the frame and wandering are in zil.cpp; the panic, volleys,
// damage, stabs and death in zil_combat.cpp.
#include <string>

#include "core/damage_params.h"
#include "core/timer.h"
#include "enemies/enemy_messages.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/quaternion.h"
#include "engine/math/types.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/transform.h"
#include "engine/ui/sprite.h"
#include "player/player_messages.h"

namespace korvane {

class AISoundManager;

// The boss's clip states, as its scene data names them.
namespace zil_clips {
inline const engine::Name kStay{"ZilStay"};
inline const engine::Name kWalk{"ZilWalk"};
inline const engine::Name kStartPanic{"ZilStartPanic"};
inline const engine::Name kShootRandom{"ZilShootRandom"};
inline const engine::Name kShootDirectly{"ZilShootDirectly"};
inline const engine::Name kBreakOut{"ZilBreakOut"};
inline const engine::Name kStabReaction{"ZilStabReaction"};
}  // namespace zil_clips

class Zil : public engine::Component {
    KV_COMPONENT(Zil, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<Zil>;

    Zil();

    engine::Ref<engine::Animation> ani;
    engine::Vector3 horizontalVelocity{0.0f};
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<engine::Transform> thisTransform;
    float walkSpeed = 1;  // m/s while wandering; also the walk clip's own speed
    VoidFunction currentAction;
    VoidFunction nextAction;
    Timer lastActionTimer;
    float actionTime = 5;                         // s of the current idle or walk leg
    engine::Ref<engine::Transform> targetObject;  // the player
    engine::NavMeshPath path;
    engine::Vector3 destinationPosition{0.0f};
    engine::Quaternion lookRot = engine::kIdentity;
    float defaultHealth = 100;
    float health = 100;
    const engine::Template* bloodSplash = nullptr;
    engine::Template* bulletPrefab = nullptr;  // the thrown grenade
    engine::Template* grenadeDrop = nullptr;   // dropped when stabbed while calm
    engine::Ref<engine::Transform> fireSpot;   // its forward is the throw
    engine::Sprite* bossImage = nullptr;
    std::string bossNameCode;  // translated at start
    engine::Ref<engine::GameObject> cutscene;
    engine::Ref<AISoundManager> soundMngr;
    engine::AnimationCurve stepSoundSync;  // footstep interval by speed
    engine::AudioClip* reactionSound = nullptr;
    engine::AudioClip* backstabSound = nullptr;
    // Set by the first death: later hits, noises, stabs and kills do nothing,
    // so the cutscene starts once.
    bool dead = false;

    void Awake() override;
    virtual void Wait() {}
    void Start() override;
    void Update() override;
    virtual void SetupAni();
    virtual void FreeAni();
    virtual void Idle();
    virtual void IdlingProcess();
    virtual void WalkAround();
    virtual void WalkAroundProcess();
    // A random point within 5 m on the walkable mesh; false when there is none.
    virtual bool GetRandomPosition(engine::Vector3& point);
    virtual void HearSound(const SoundParemeters& sound);
    virtual void StartPanic();
    virtual void PanicProcess();
    virtual void StartDirectFaiah();
    virtual void DirectFaiahProcess();
    virtual void StartRandomFaiah();
    virtual void RandomShotProcess();
    virtual void MakeSingleShot();
    virtual void SecondShot();
    virtual bool BotCanHear();
    virtual void RotateToTarget();
    virtual void GetDamage(const DamageParams& d);
    virtual void GenerateBlood();
    virtual void FrontStab(engine::Transform* stabber);
    virtual void BackStab(engine::Transform* stabber);
    virtual void GetStabbed();
    virtual void GetStabbedProcess();
    virtual void HitPlayer();
    virtual void HurtTarget();
    virtual void BreakingOutProcess();
    virtual void Kill();
    virtual void CallCutscene();
    virtual void SetRandomActionTime(float from, float to);

private:
    // Whether the clip state has run past its length on the action timer.
    bool ClipDone(engine::Name clip);
    void CrossFade(engine::Name clip);
    void StopAgent();
    void Throw(float impulse);
};

}  // namespace korvane
