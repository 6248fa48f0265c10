#pragma once
// The arena grenadier: it stops, aims for a while, then throws a grenade
// every 1.5 s while its target stays in view and reach; it never strikes.
#include "arenabots/arena_bot.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class ArenaTommy : public ArenaBot {
    KV_COMPONENT(ArenaTommy, ArenaBot)
public:
    static constexpr float kAimHold = 1.5f;  // times the aim clip
    static constexpr float kImpulse = 10;

    engine::AnimationClip* aimAnimation = nullptr;
    engine::AnimationClip* shootAnimation = nullptr;
    engine::Ref<engine::Transform> weapon;
    engine::AudioClip* weaponSound = nullptr;
    engine::Ref<engine::AudioSource> sound;
    float canShoot = 0;  // s since the last throw, at the last check
    float disaccuracy = 0.5f;
    float lastShotTime = -10;  // game time
    float customFireRate = 1.5f;
    engine::Template* bulletPrefab = nullptr;  // carries a ZilGrenade
    engine::Ref<engine::Transform> fireSpot;

    void LegacyAwake() override;
    void MainRevive() override;
    void BotAttack() override { AimWeapon(); }
    virtual void AimWeapon();
    virtual void AimingProcess();
    virtual void InAiming();
    virtual bool CanShoot();
    virtual void MakeSingleShot();
};

}  // namespace korvane
