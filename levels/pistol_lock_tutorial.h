#pragma once
// The tutorial's padlock: every shot strikes sparks, the third breaks it and
// unlocks the two doors it held shut.
#include <vector>

#include "core/damage_params.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_data.h"
#include "levels/generic_door.h"
// The registration reads these names.
#include "player/player_messages.h"

namespace korvane {

class PistolLockTutorial : public engine::Component {
    KV_COMPONENT(PistolLockTutorial, engine::Component)
public:
    static constexpr float kSparksLife = 1;
    static constexpr float kBreakLife = 2;
    static constexpr int kLockedDoors = 2;

    int health = 2;
    engine::Template* breakParticles = nullptr;   // designer-set
    engine::Template* sparks = nullptr;           // designer-set
    std::vector<engine::Ref<GenericDoor>> doors;  // designer-set; the first two are locked by it

    // Only the shot's arrival counts, not its damage.
    virtual void GetDamage(const DamageParams& damage);
    virtual void KillTheLock();

private:
    void Burst(const engine::Template* effect, float life);
};

}  // namespace korvane
