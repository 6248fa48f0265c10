#pragma once
// A bot body's health, on the body's root: the grenade rules, the death
// ("KillMain" to its own components while the body still reads alive, then
// the ragdoll or the arena knock-down), the respawn line 2 s after a death,
// the revival, and the body's physics in its three states.
#include <string>

#include "core/damage_params.h"
#include "engine/anim/animation.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class LevelControl;

class MainDamageReciever : public engine::Component {
    KV_COMPONENT(MainDamageReciever, engine::Component)
public:
    // Layers of a body by state: a living root, its living hit boxes, and
    // everything of a dead or hidden body.
    static constexpr int kAliveLayer = 13;
    static constexpr int kHitBoxLayer = 11;
    static constexpr int kDeadLayer = 12;
    // Hand-grenade blasts come from objects on this layer.
    static constexpr int kGrenadeLayer = 20;

    engine::Ref<engine::Animation> thisAni;
    engine::Ref<engine::Transform> weapon;  // the carried gun model, set by the bot's setup
    engine::Ref<LevelControl> levelControl;
    const engine::Template* bloodSplash = nullptr;
    std::string respawnPath;
    float health = 100;
    float defaultHealth = 100;
    bool dead = false;
    bool readyToRespawn = false;   // on the level's respawn line
    bool wasBornInEditor = false;  // never enters the respawn line
    bool ignoreGrenades = false;   // only the boss grenade is ignored then
    bool ignorePlayerDamage = false;
    float grenadeDamage = 1;
    bool arenaMode = false;  // a kill knocks the body down instead

    void Start() override;
    virtual void Hurt(float damage);
    virtual void Revive();
    virtual void Kill();
    virtual void BotKill();
    virtual void BloodyKillBonus();
    virtual void SetToRespawn();
    virtual void SetPhysicsOff();
    virtual void MakeInvisibleForBots();
    virtual void SetPhysicsOn();
    virtual void GenerateBlood();
    virtual void GetDamage(const DamageParams& d);
    virtual void FindAndDestroyArrows();
};

}  // namespace korvane
