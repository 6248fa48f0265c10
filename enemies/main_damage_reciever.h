#pragma once
// An enemy body's health. Only the death and revival bookkeeping that the
// level's respawn relies on is here so far; hits, ragdoll and layers come with
// the damage model.
#include "engine/scene/component.h"

namespace korvane {

class LevelControl;

class MainDamageReciever : public engine::Component {
    KV_COMPONENT(MainDamageReciever, engine::Component)
public:
    float defaultHealth = 100;
    float health = 100;
    bool dead = false;
    bool readyToRespawn = false;   // on the level's respawn line
    bool wasBornInEditor = false;  // never enters the respawn line
    engine::Ref<LevelControl> levelControl;

    virtual void Hurt(float damage);
    virtual void Revive();
    virtual void Kill();
    virtual void BotKill();
    virtual void SetToRespawn();
};

}  // namespace korvane
