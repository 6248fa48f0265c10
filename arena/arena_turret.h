#pragma once
// A gun on a tripod that the player carries in the right hand and sets down
// in an arena. Standing, it opens, watches the half-circle in front of its
// base for "Gangster" bodies, turns its head to the nearest one it can see
// and fires single ray shots with noise. 300 rounds, 200 health: out of
// rounds it closes and blows up, out of health it blows up at once.
#include <string>

#include "arena/turret_messages.h"
#include "core/damage_params.h"
#include "core/timer.h"
#include "engine/base/name.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "player/player_messages.h"

namespace engine {
class Animation;
class AnimationClip;
class AudioClip;
class AudioSource;
class Collider;
class Light;
class MeshRenderer;
class Template;
}  // namespace engine

namespace korvane {

class WeaponController;

// The turret's own clips.
namespace turret_clips {
inline const engine::Name kOpen{"Open"};
inline const engine::Name kClose{"Close"};
}  // namespace turret_clips

class ArenaTurret : public engine::Component {
    KV_COMPONENT(ArenaTurret, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<ArenaTurret>;

    static constexpr float kDropZoneRadius = 0.6f;
    static constexpr float kAttachAt = 0.1f;   // of the pick-up clip
    static constexpr float kReleaseAt = 0.8f;  // of the put-down clip
    static constexpr float kSightHeight = 1.5f;
    static constexpr float kAimHeight = 1.6f;
    static constexpr float kAimRate = 5;
    static constexpr float kShotReachBeyondView = 10;
    static constexpr float kPushForce = 20;
    static constexpr float kPanicForce = 1;
    static constexpr float kFlashSeconds = 0.05f;
    static constexpr float kDebrisSeconds = 1;
    static constexpr float kRemainsSeconds = 10;
    static constexpr float kCloseToBlast = 1;
    static constexpr int kLevelMask = 512;

    engine::Ref<WeaponController> weaponController;
    engine::AnimationClip* pickAnimation = nullptr;
    engine::AnimationClip* putDownAnimation = nullptr;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::Transform> player;
    std::string putDescr = "PUTSENTRY";
    std::string cantPut = "CANTPUTSENTRY";
    int itemsLayer = 10;
    bool pickedUp = false;
    bool allowAction = true;
    bool midAction = false;
    engine::Ref<engine::Transform> objLigth;
    engine::Vector3 pointer{0.0f};
    engine::Ref<engine::Animation> thisAnimation;
    engine::Ref<engine::Transform> yAxis;
    int onlyBots = 8192;
    float viewDistance = 20;
    float viewAngle = 90;
    engine::Vector3 relativePos{0.0f};
    engine::Quaternion lookToRot = engine::kIdentity;
    engine::Ref<engine::MeshRenderer> muzzle;
    engine::Ref<engine::Light> flash;
    float disaccuracy = 0.5f;
    float loudRadius = 0;
    float lastShotTime = -10;
    float damage = 10;
    float fireRate = 0.05f;
    engine::Template* explosion = nullptr;
    engine::Template* sparks = nullptr;
    engine::Ref<engine::AudioSource> sound;
    engine::AudioClip* weaponSound = nullptr;
    engine::Ref<engine::Transform> targetObject;
    int health = 200;
    int bulletsLeft = 300;
    Timer lastActionTimer;
    VoidFunction currentAction;

    virtual void Wait() {}
    void Awake() override;
    void Start() override;
    virtual void StartAction(engine::Transform* owner);
    virtual void TranslateDescription();
    virtual void PickUpAction();
    virtual void AttachBattery();
    virtual void PutDownAction();
    virtual void GentlyPut();
    virtual void EndAction();
    void Update() override;
    virtual void SearchDropZone();
    virtual void EndMidAction();
    virtual void AssignTransforms();
    virtual void ActivateTurret();
    virtual void Activating();
    virtual void CheckForEnemies();
    virtual void TrackEnemy();
    virtual void RotateAxisToEnemy();
    virtual bool FoundEnemy();
    virtual void Fire(const engine::Vector3& dir);
    virtual void TurnLightOn();
    virtual void TurnLightOff();
    virtual void LoudSphere();
    virtual bool InViewAngle(engine::Transform* enemy);
    virtual void GetDamage(const DamageParams& params);
    virtual void BackStab(engine::Transform* /*holder*/) {}
    virtual void FrontStab(engine::Transform* /*holder*/) {}
    virtual void DeactiveSeq();
    virtual void Kill();

    // The factor of the carrier's weapons, else the player's, else 1.
    float DamageFactor() const;

private:
    float ClipLength(engine::Name state) const;
    bool exploded_ = false;
};

}  // namespace korvane
