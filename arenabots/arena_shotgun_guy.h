/*
 * Declares a bot that aims before it shoots and keeps count of its shells. BotAttack enters
 * through AimWeapon, the AimingProcess and InAiming states follow, and Reloading is the state for
 * refilling. Timing and shell count live in the object, so they carry over from one attack to the
 * next.
 */
#pragma once
// The arena shotgun man: a fan of seven rays reaching 30 m, two shells, and a
// reload in place of the third shot.
#include <vector>

#include "arenabots/arena_bot.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class ArenaShotgunGuy : public ArenaBot {
    KV_COMPONENT(ArenaShotgunGuy, ArenaBot)
public:
    engine::AnimationClip* aimAnimation = nullptr;
    engine::AnimationClip* shootAnimation = nullptr;
    engine::AnimationClip* reloadAnimation = nullptr;
    engine::AnimationClip* frontAni = nullptr;
    engine::AnimationClip* backAni = nullptr;
    // This and the next three references, and sound, are not registered fields, so run-time code
    // has to supply them.
    engine::Ref<engine::Transform> fleshLight;
    engine::Ref<engine::Light> flash;
    engine::Ref<engine::Transform> muzzle;
    engine::Ref<engine::Renderer> muzzleRenderer;
    engine::Ref<engine::Transform> weapon;
    engine::AudioClip* weaponSound = nullptr;
    engine::AudioClip* weaponReloadSound = nullptr;
    engine::Ref<engine::AudioSource> sound;
    float disaccuracy = 0.5f;
    // At game time 0 the last shot is already 10 s old, more than the 1.5 of customFireRate.
    float lastShotTime = -10;  // game time
    float customFireRate = 1.5f;
    std::vector<engine::Vector3> directions;
    int radius = 14;
    int shootRadius = 14;
    // Counts shells left, so it starts full at two and is not set from the registered fields.
    int bulletsLeft = 2;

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
    virtual void Reload();
    virtual void Reloading();
    virtual void TurnLightOn();
    virtual void TurnLightOff();
};

}  // namespace korvane
