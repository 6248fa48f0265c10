#pragma once
// An allied soldier of the arena: it follows the player, fights "Gangster"
// bodies in front of it and, in arena mode, is knocked down instead of killed
// while it has lives left, standing up once the running wave is over. The
// kinds (SupportHeavy, SupportSpecial, SupportStorm) add the gun. Creation,
// animation, the life cycle and messages are in support_bot.cpp; following,
// the target search and the turret mode in support_bot_follow.cpp.
#include <vector>

#include "arena/support_messages.h"
#include "core/timer.h"
#include "enemies/enemy_messages.h"
#include "enemies/proto_enemy.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/types.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/delegate.h"
#include "engine/scene/transform.h"
#include "player/player_messages.h"

namespace korvane {

class AISoundManager;
class MainDamageReciever;

class SupportBot : public ProtoEnemy {
    KV_COMPONENT(SupportBot, ProtoEnemy)
public:
    using VoidFunction = engine::VoidFunction<SupportBot>;

    SupportBot();

    engine::AnimationClip* stayAnimation = nullptr;
    engine::AnimationClip* walkAnimation = nullptr;
    engine::AnimationClip* runAnimation = nullptr;
    std::vector<engine::AnimationClip*> getHitAnimations;
    engine::AnimationClip* playerStabAnimation = nullptr;
    engine::AnimationClip* fallDownAnimation = nullptr;
    engine::AnimationClip* stayDownAnimation = nullptr;
    engine::AnimationClip* standUpAnimation = nullptr;
    engine::Ref<engine::Animation> thisAnimation;
    engine::Vector3 horizontalVelocity{0.0f};
    engine::Ref<MainDamageReciever> mainDamageRec;
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<AISoundManager> soundManager;
    VoidFunction currentAction;
    Timer lastMoveTimer;
    engine::Ref<engine::Transform> thisTransform;
    int enemies = 8192;  // layer 13: living bodies
    float walkSpeed = 1;
    float runSpeed = 4;
    float animationSpeedcorrection = 1;     // on the run clip
    float runAnimationSpeedcorrection = 1;  // on the walk clip
    float viewDistance = 10;
    float attackDistance = 1;
    Timer lastActionTimer;
    engine::Ref<engine::Transform> followTarget;
    static constexpr float maxDistanceFromPlayer = 5.5f;
    engine::Ref<engine::Transform> targetObject;
    engine::AnimationClip* aimAnimation = nullptr;
    engine::AnimationClip* shootAnimation = nullptr;
    engine::AnimationClip* reloadAnimation = nullptr;
    engine::Ref<engine::Transform> fleshLight;
    engine::Ref<engine::Light> flash;
    engine::Ref<engine::Transform> muzzle;
    engine::Ref<engine::Renderer> muzzleRenderer;
    engine::Ref<engine::Transform> spine;
    engine::Ref<engine::Transform> weapon;
    engine::AudioClip* weaponSound = nullptr;
    engine::AudioClip* weaponReloadSound = nullptr;
    engine::Ref<engine::AudioSource> sound;
    int damage = 5;
    float disaccuracy = 0.5f;
    float lastShotTime = -10;
    float customFireRate = 0.7f;
    std::vector<engine::Vector3> directions;
    int bulletsLeft = 0;
    bool turretMode = false;
    bool arenaMode = false;
    int livesCount = 3;

    engine::AnimationClip* ReturnBackstabAnimation() override { return playerStabAnimation; }
    engine::AnimationClip* ReturnFrontstabAnimation() override { return playerStabAnimation; }

    void Awake() override;
    virtual void Wait() {}
    void Start() override;
    virtual void LegacyAwake() {}
    virtual void LegacyStart() {}
    void Update() override;
    virtual void AssignAnimations();
    virtual void AssignOwnVariables();
    virtual void WalkAnimationController();
    virtual void BackStab(engine::Transform* /*stabber*/) {}
    virtual void FrontStab(engine::Transform* /*stabber*/) {}
    virtual void BloodyKill() {}
    void KillMain() override;
    virtual void TurnArenaMode();
    virtual void FallDown();
    virtual void FallingDown();
    virtual void StayDown();
    virtual void StandUp();
    void MainRevive() override;
    virtual void GetHit(engine::Transform* attacker);
    virtual void ReviveAnimations() {}
    virtual void setBotUp();
    virtual void FindFollowTarget();
    virtual void Idle();
    virtual void Idling();
    virtual void FollowPlayerPos();
    virtual void FollowingPlayer();
    virtual bool InStraightView();
    virtual bool InAttackRadius();
    virtual void BotAttack() {}
    virtual void MakeSimpleAttack() {}
    virtual void HurtTarget();
    virtual bool RotateToTarget();
    virtual void TurnCollidersOff();
    virtual void TurnCollidersOn();
    void OnDisable() override;
    virtual void TurretMode();
    virtual void StayAndShoot();

    // Helpers the kinds' guns share.
    // Plays the clip's state at once, or fades it in; a missing clip does nothing.
    void CrossFade(const engine::AnimationClip* clip, float fade);
    void Blend(const engine::AnimationClip* clip, float weight, float fade);
    float ClipLength(const engine::AnimationClip* clip) const;
    void StopAgent();
    void SetAgentEnabled(bool enabled);

private:
    void SetCollidersEnabled(bool enabled);
};

}  // namespace korvane
