#pragma once
// The story's last boss: a figure seated in a fixed turret with two spinning
// barrels. It trails the player with a smoothed aim point, fires one ray a
// frame once its barrels are up, searches when the player has hidden for a
// while, and ends the story when its own health runs out. It drives its boss
// bar itself. One class split by concern:
//   machinegun_tsantsa.cpp          set-up, the frame, the bar, hits and the end
//   machinegun_tsantsa_barrels.cpp  spin-up, spin-down and the rays
//   machinegun_tsantsa_search.cpp   aiming, losing the player, the sweep and the turn back
#include <string>

#include "core/damage_params.h"
#include "core/timer.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/quaternion.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/transform.h"
#include "engine/ui/sprite.h"
// The registration reads these names.
#include "enemies/enemy_messages.h"
#include "player/player_messages.h"

namespace korvane {

class MachinegunTsantsa : public engine::Component {
    KV_COMPONENT(MachinegunTsantsa, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<MachinegunTsantsa>;

    static constexpr const char* kEndScene = "LastCutscene";

    MachinegunTsantsa();

    VoidFunction currentAction;  // the boss's state
    VoidFunction barrelAction;   // the barrels' state
    engine::Ref<engine::Transform> leftBarrel;
    engine::Ref<engine::Transform> rightBarrel;
    engine::Template* sparks = nullptr;
    engine::Ref<engine::Transform> destinationObj;  // the camera's viewpoint the first time it loses the player
    engine::Ref<engine::Animation> tsantsaAni;      // "SittingInMachinegun" and "LostPlayer"
    float barrelSpeed = 0;                          // rad/s
    float barrelLastSpeed = 0;
    float barrelsStartTime = 2;  // s of a spin-up or a spin-down
    engine::Ref<engine::GameObject> muzzleSet;
    engine::Ref<engine::Transform> playerObj;
    engine::Vector3 pointer{0.0f};  // the smoothed aim point
    engine::Vector3 relativePos{0.0f};
    engine::Quaternion lookToRot = engine::kIdentity;
    float searchSpeed = 0;  // rad/s, signed
    bool rotateToPlayer = true;
    float rotationSpeed = 5;  // per second
    float damage = 2;
    float disaccuracy = 0.01f;
    float verticalDisaccuracy = 1;
    float defaultHealth = 1000;
    float health = 0;
    engine::Sprite* bossImage = nullptr;
    std::string bossNameCode;  // translated at the start
    bool updateBossStats = false;
    engine::Ref<engine::Component> cutscene;  // kept for the scene; nothing reads it
    float lastRot = 0;                        // degrees
    float returnTime = 1.5f;                  // s
    Timer barrelTimer;
    Timer lastActionTimer;
    engine::Ref<engine::AudioSource> tsaAudio;  // its own clip is the firing noise
    engine::AudioClip* startSound = nullptr;
    engine::AudioClip* endSound = nullptr;
    engine::AudioClip* shootSound = nullptr;  // kept for the scene; nothing plays it
    bool lostPlayerOnce = false;

    void Start() override;
    virtual void ShowBossGUI();
    void Update() override;
    virtual void Wait() {}
    virtual void RotateTurretToPlayer();
    virtual void BarrelRotation();
    virtual void StartBarrels();
    virtual void StartingBarrels();
    virtual void StopBarrels();
    virtual void StoppingBarrels();
    virtual void StartFire();
    virtual void CheckIfNotVisible();
    virtual void StartSearching();
    virtual void LostPlayer();
    virtual void Searching();
    virtual void TurnOnPlayer();
    virtual void GetDamage(const DamageParams& d);

    // The story's end has been asked for.
    bool endRequested() const { return endRequested_; }

protected:
    // One damage ray along the aim vector, and the muzzle's flicker.
    void FireRay();
    // The impact effect at `where`, gone after a second.
    void MakeSparks(const engine::Vector3& where);
    // No level geometry between the gun and the player's chest.
    bool SeesPlayer() const;
    // The heading (Euler y) set, the other angles kept.
    void SetHeading(float degrees);
    // Turns back towards the aim point, from the current heading.
    void BeginTurnBack();

private:
    bool endRequested_ = false;
};

}  // namespace korvane
