/*
 * Declares a bot whose attack is aiming and firing in place of a blow: BotAttack leads to
 * AimWeapon, and AimingProcess, InAiming and Reloading are the states of the sequence. The fields
 * hold what the shared gun helpers need between frames, so they are public and keep the names that
 * the other gun bots use.
 */
#pragma once
// The arena shield man: a fan of seven rays reaching 3 m, a magazine of two
// and a standing reload; his shield stays on his body when he dies.
#include <vector>

#include "arenabots/arena_bot.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class ArenaShieldGuy : public ArenaBot {
    KV_COMPONENT(ArenaShieldGuy, ArenaBot)
public:
    engine::AnimationClip* frontAni = nullptr;
    engine::AnimationClip* backAni = nullptr;
    engine::AnimationClip* aimAnimation = nullptr;
    engine::AnimationClip* shootAnimation = nullptr;
    engine::AnimationClip* reloadAnimation = nullptr;
    engine::Ref<engine::GameObject> shieldRef;
    engine::Template* newShieldPref = nullptr;
    // This and the next three references, like sound below, are not registered fields, so they
    // have to be filled at run time.
    engine::Ref<engine::Transform> fleshLight;
    engine::Ref<engine::Light> flash;
    engine::Ref<engine::Transform> muzzle;
    engine::Ref<engine::Renderer> muzzleRenderer;
    engine::Ref<engine::Transform> weapon;
    engine::AudioClip* weaponSound = nullptr;
    engine::Ref<engine::AudioSource> sound;
    float disaccuracy = 0.5f;
    // At game time 0 the last shot counts as 10 s old, far beyond customFireRate, so a fresh bot
    // does not start on a cooldown.
    float lastShotTime = -10;  // game time
    int radius = 15;
    // Registered as a field, unlike radius, so it can differ from bot to bot.
    int shootRadius = 14;
    float customFireRate = 1.0f;
    int bulletsInMag = 2;
    std::vector<engine::Vector3> directions;

    engine::AnimationClip* ReturnBackstabAnimation() override { return backAni; }
    engine::AnimationClip* ReturnFrontstabAnimation() override { return frontAni; }
    void LegacyAwake() override;
    // Every attack starts with aiming; no shot is fired straight from here.
    void BotAttack() override { AimWeapon(); }
    void MainRevive() override;
    virtual void AimWeapon();
    virtual void AimingProcess();
    virtual void InAiming();
    virtual bool CanShoot();
    virtual void Fire(const engine::Vector3& aim);
    virtual void Reload();
    virtual void Reloading();
    virtual void TurnLightOn();
    virtual void TurnLightOff();
};

}  // namespace korvane
