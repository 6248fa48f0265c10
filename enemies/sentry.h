#pragma once
// The stationary sentry gun on its tripod: it sweeps from side to side, turns
// to a visible target in its cone and fires on it. It keeps its own health
// and is no bot body. Reprogrammed at its console it hunts the bots instead.
//   sentry.cpp         set-up, sides, hits, stabs and destruction
//   sentry_combat.cpp  the sweep, the search, the turn, tracking and firing
#include <string>
#include <vector>

#include "core/damage_params.h"
#include "core/timer.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/quaternion.h"
#include "engine/math/types.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/transform.h"
// The registration reads these names.
#include "enemies/enemy_messages.h"
#include "player/player_messages.h"

namespace korvane {

class Sentry : public engine::Component {
    KV_COMPONENT(Sentry, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<Sentry>;

    static constexpr const char* kHostileTag = "Swat";
    static constexpr const char* kReprogrammedTag = "EveryonesEnemy";

    Sentry();

    engine::Ref<engine::Transform> yAxis;  // the yaw joint; faces along its negative up axis
    engine::Ref<engine::Transform> xAxis;  // the barrel joint; the barrel points along its negative up axis
    int currentEnemies = 8448;             // the player's layer 8 and living bodies' 13
    float viewDistance = 20;               // m
    float viewAngle = 60;                  // degrees off the barrel
    float rotateMaxAngle = 50;             // half the sweep, degrees
    float rotateSpeed = 15;                // degrees per second
    int rotateSide = 1;                    // 1 yaw increasing, 0 decreasing
    Timer rotateTimer;
    float rotationTime = 1;  // s the turn to a new target takes
    engine::Vector3 relativePos{0.0f};
    engine::Quaternion lookToRot = engine::kIdentity;
    engine::Quaternion lastRotation = engine::kIdentity;
    engine::Ref<engine::MeshRenderer> muzzle;
    engine::Ref<engine::Light> flash;
    engine::Ref<engine::Light> redLight;
    float loudRadius = 0;  // m, of every shot and of the destruction
    float lastShotTime = -10;
    float damage = 1;
    float fireRate = 0.05f;  // s between shots
    engine::Template* explosion = nullptr;
    engine::Template* sparks = nullptr;
    engine::Ref<engine::AudioSource> sound;
    engine::AudioClip* weaponSound = nullptr;
    bool reprogrammed = false;
    std::vector<std::string> allEnemiesTags;  // hunted while hostile
    std::vector<std::string> onlyBotTags;     // hunted once reprogrammed
    std::vector<std::string> enemyTags;
    engine::Ref<engine::Transform> targetObject;
    int health = 100;
    VoidFunction currentAction;

    void Start() override;
    virtual void AssignTransforms();
    virtual void AssignEnemies();
    void Update() override;
    virtual void CheckForEnemies();
    virtual void CalculateRotationTime();
    virtual void RotateToTargetOverTime();
    virtual void TrackEnemy();
    virtual void RotateAxisToEnemy();
    virtual void RotateTurret();
    virtual bool FoundEnemy();
    virtual void Fire(const engine::Vector3& aimDirection);
    virtual void TurnLightOn();
    virtual void TurnLightOff();
    virtual void LoudSphere();
    virtual bool InViewAngle(engine::Transform* enemyToSee);
    virtual void GetDamage(const DamageParams& d);
    virtual void BackStab(engine::Transform* stabber);
    virtual void FrontStab(engine::Transform* stabber);
    virtual void Kill();

    // Where the barrel points, and where the yaw joint faces.
    engine::Vector3 BarrelDirection() const;
    engine::Vector3 Facing() const;

protected:
    // `amount` off the health by a stab, with sparks at the barrel joint.
    void Stabbed(int amount);
    // An effect at `where` that goes after a second.
    static void Effect(const engine::Template* effect, const engine::Vector3& where);
    // The yaw joint's heading set to that of `rotation`, its other angles kept.
    void SetYaw(const engine::Quaternion& rotation);
    bool IsHunted(const std::string& tag) const;
};

}  // namespace korvane
