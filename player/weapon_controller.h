#pragma once
// The player's weapon inventory, stock and interaction search. Only what the
// level controller hands out and caps, and what the player's state machine
// calls, is here so far: the slots, the action delegate and the search pin.
// `UseAction`, `LockSearchAt` and `UnlockSearch` do their small job; the
// stab, fire, switch and grenade operations do nothing yet.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace korvane {

class PlayerStateMachine;

// Caps of the three clamped counters.
struct MaxBullets {
    float autoBullets = 50;
    float pistolBullets = 40;
    float shotgunBullets = 20;
};

class WeaponController : public engine::Component {
    KV_COMPONENT(WeaponController, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<WeaponController>;

    engine::Ref<PlayerStateMachine> state;
    int shells = 0;
    int mm42 = 0;
    int bullets = 0;
    int arrows = 0;
    int subGrenades = 0;
    int grenades = 0;
    int maxGrenades = 2;
    bool gotHealthPack = false;
    MaxBullets maximumBullets;
    // Slot 0 the knife, 1 the default pistol, 2 and 3 found or bought weapons.
    std::vector<engine::Ref<engine::Transform>> weapons;
    int totalSlots = 4;
    int emptySlots = 0;
    int currentWeapon = 0;
    VoidFunction action;  // what the action button does now; Return from creation on
    bool allowSearching = true;
    engine::Ref<engine::Transform> hittedObject;

    void Awake() override;

    // The slots exist from this call on.
    virtual void ForceStart();
    // Into the first empty slot from slot 1 on, selected. Hand bone and
    // weapon messages are not built yet.
    virtual void LoadWeapon(engine::Transform* wep);
    // Holstering and set-up messages are not built yet.
    virtual void SelectWeapon(int slot);
    // The pickup feedback is not built yet.
    virtual void AddHealthPack() { gotHealthPack = true; }

    virtual bool FoundEnemyToStab() { return false; }
    virtual void StabEnemy() {}
    virtual void Fire() {}
    virtual void SwitchWeapon() {}
    virtual void ThrowGrenade() {}
    virtual void AddWeapon() {}
    virtual void ReplaceWeapon() {}
    virtual void UseAction();
    virtual void AimGrenade() {}
    virtual void Return() {}
    virtual void LockSearchAt(engine::Transform* t);
    virtual void UnlockSearch();
};

}  // namespace korvane
