#pragma once
// The arena grenade thrower that pays for each grenade with 10 of its own
// health: one throw per throwing clip, a punch at close quarters, and a
// knife stab from either side costs it 30 health before it punches back.
#include "arenabots/arena_bot.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class ArenaZil : public ArenaBot {
    KV_COMPONENT(ArenaZil, ArenaBot)
public:
    static constexpr float kPunchWithin = 1.5f;  // m
    static constexpr float kThrowCost = 10;      // health
    static constexpr float kStabCost = 30;
    static constexpr float kImpulse = 7;

    engine::AnimationClip* shootAnimation = nullptr;  // its event throws the grenade
    engine::AnimationClip* punchAnimation = nullptr;
    engine::Ref<engine::AudioSource> sound;
    float canShoot = 0;
    float disaccuracy = 0.5f;
    float lastShotTime = -10;
    float customFireRate = 1.5f;
    engine::Template* bulletPrefab = nullptr;  // carries an ArenaZilGrenade
    engine::Ref<engine::Transform> fireSpot;

    void LegacyAwake() override;
    void BackStab(engine::Transform* shooter) override;
    void FrontStab(engine::Transform* shooter) override;
    void MainRevive() override { ArenaBot::MainRevive(); }
    void GetHit(engine::Transform* shooter) override;
    void BotAttack() override { ShootAction(); }
    virtual void ShootAction();
    virtual void ShootProcess();
    virtual bool CanShoot();
    virtual void HitPlayer();
    virtual void BreakingOutProcess();
    virtual void MakeSingleShot();

private:
    // Health paid for a throw or a stab; true when it killed the zil.
    bool Lose(float health);
};

}  // namespace korvane
