#pragma once
// The player's health, on "Player". A hit costs its damage times the
// difficulty factor times how squarely the attacker stands in front of the
// camera (nothing from straight behind); health comes back 2 s after the last
// counted hit up to the difficulty's limit; below 5 the player is held at 5
// for a moment (critical mode: invincible for 2 s, heartbeat, blinking
// find-cover text) until health climbs past the difficulty's threshold; at 0
// the player dies into the ragdoll and the death screen reloads the level.
#include "core/damage_params.h"
#include "core/timer.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class PlayerStateMachine;
class InGameGUI;

class PlayerDamageReciever : public engine::Component {
    KV_COMPONENT(PlayerDamageReciever, engine::Component)
public:
    // The ragdoll's layer.
    static constexpr int kDeadLayer = 15;

    float health = 100;
    float damageMultiplyer = 1;
    engine::Ref<engine::Transform> playerCamera;
    bool dead = false;
    engine::Ref<engine::Animation> thisAni;
    engine::Ref<PlayerStateMachine> state;
    const engine::Template* bloodSplash = nullptr;
    Timer healthRestoreTimer;  // since the last counted hit; never reset counts from the start
    bool showBlood = true;     // cleared while the player hides
    bool temporaryInvincible = false;
    bool debugImmortal = false;
    bool allowCritMode = true;  // false while critical mode lasts
    float healthRestoreSpeed = 2;
    float restoreHealthAfter = 2;
    engine::AudioClip* healSound = nullptr;
    engine::AudioClip* oneBeatSound = nullptr;
    engine::AudioClip* endHeartbeat = nullptr;
    Timer heartBeatTimer;
    float restoreHealthUpon = 20;
    float critHealth = 5;
    float critModeUpon = 20;
    bool deadByFall = false;  // the next frame pushes the ragdoll with the fall's speed

    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void AnimationHurt(float val);
    virtual void GetDamage(const DamageParams& damage);
    virtual void SetPhysicsOff();
    virtual void SetPhysicsOn();
    virtual void SetFallVelocity(const engine::Vector3& vel);
    virtual void CriticalDamage();
    virtual void Kill();
    virtual void HealthRestore();
    virtual void InvSet(bool val);
    virtual void MakeBeatSound();
    virtual void InjectHealthPack();

private:
    static InGameGUI* Gui();
    void PlayOnSoundSet(engine::AudioClip* clip, bool stopFirst);
};

}  // namespace korvane
