/*
 * Declares a bot that answers BotAttack by aiming, then passes through the AimingProcess and
 * InAiming states, with CanShoot and Fire as the steps of a shot. It keeps no magazine count, so
 * lastShotTime and customFireRate are its only stored limits on the rate of fire.
 */
#pragma once
// The arena rifleman: it stops, aims, and fires a single hitscan ray every
// 0.7 s while its target stays in view and reach; its death pays.
#include <vector>

#include "arenabots/arena_bot.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class ArenaShootGuy : public ArenaBot {
    KV_COMPONENT(ArenaShootGuy, ArenaBot)
public:
    engine::AnimationClip* frontAni = nullptr;
    engine::AnimationClip* backAni = nullptr;
    engine::AnimationClip* aimAnimation = nullptr;
    engine::AnimationClip* shootAnimation = nullptr;
    // This and the next three references, and sound, are absent from the registered fields and
    // have to be set at run time.
    engine::Ref<engine::Transform> fleshLight;
    engine::Ref<engine::Light> flash;
    engine::Ref<engine::Transform> muzzle;
    engine::Ref<engine::Renderer> muzzleRenderer;
    engine::Ref<engine::Transform> weapon;
    engine::AudioClip* weaponSound = nullptr;
    engine::Ref<engine::AudioSource> sound;
    float disaccuracy = 0.5f;
    // Starting at -10 makes the last shot 10 s old at game time 0, well past the 0.7 s between
    // shots.
    float lastShotTime = -10;  // game time
    float customFireRate = 0.7f;
    std::vector<engine::Vector3> directions;

    engine::AnimationClip* ReturnBackstabAnimation() override { return backAni; }
    engine::AnimationClip* ReturnFrontstabAnimation() override { return frontAni; }
    void LegacyAwake() override;
    void BotAttack() override { AimWeapon(); }
    void MainRevive() override;
    virtual void AimWeapon();
    virtual void AimingProcess();
    virtual void InAiming();
    virtual bool CanShoot();
    virtual void Fire(const engine::Vector3& aim);
    virtual void TurnLightOn();
    virtual void TurnLightOff();
};

}  // namespace korvane
