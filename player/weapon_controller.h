#pragma once
// The player's inventory: four weapon slots, the ammunition counters, hand
// grenades and one health pack, and the operations by which pickups, the
// store, the level core and the weapons change them. It also looks at the
// world around the player: the interaction search, the knife-stab target,
// the automatic trigger and the player's noise. One class split by concern:
// weapon_controller_stock.cpp (counters and the health pack),
// weapon_controller_slots.cpp (slots and weapon messages),
// weapon_controller_interaction.cpp (search, use and stab),
// weapon_controller_trigger.cpp (the automatic trigger and noise),
// weapon_controller_grenades.cpp (aiming and throwing hand grenades).
#include <string>
#include <vector>

#include "core/timer.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/object.h"
#include "engine/scene/record.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/transform.h"

namespace korvane {

class PlayerStateMachine;
class MotorMotionInput;
class ProtoWeapon;
class Grenade;
class Description;
class InGameGUI;

// Caps of the three clamped counters.
struct MaxBullets {
    float autoBullets = 50;     // of `bullets`
    float pistolBullets = 40;   // of `mm42`
    float shotgunBullets = 20;  // of `shells`
};
KV_RECORD(MaxBullets) {
    r.Field("autoBullets", &MaxBullets::autoBullets)
        .Field("pistolBullets", &MaxBullets::pistolBullets)
        .Field("shotgunBullets", &MaxBullets::shotgunBullets);
}

class WeaponController : public engine::Component {
    KV_COMPONENT(WeaponController, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<WeaponController>;

    static constexpr int kPlayerLayerMask = 1 << 8;
    static constexpr int kLevelMask = 1 << 9;
    static constexpr int kHitBoxLayer = 11;
    static constexpr int kLivingBodyMask = 1 << 13;
    static constexpr float kSearchRadius = 0.6f;
    static constexpr float kStabRadius = 1.5f;

    engine::Ref<PlayerStateMachine> state;
    engine::Ref<MotorMotionInput> motionInput;
    // Slot 0 the knife, 1 the default pistol, 2 and 3 found or bought weapons.
    std::vector<engine::Ref<engine::Transform>> weapons;
    int totalSlots = 4;
    int emptySlots = 0;  // free slots from 2 on; only ever falls
    engine::Ref<engine::Transform> melee;
    int currentWeapon = 0;
    float overallDamage = 1;
    int itemsLayer = 10;
    engine::Ref<engine::Transform> handTransform;
    engine::Ref<engine::Transform> grenadeTransform;
    const engine::Template* grenade = nullptr;
    engine::Ref<Grenade> grenadeScript;
    engine::Ref<engine::Transform> hittedObject;
    VoidFunction action;     // what the action button does now
    VoidFunction aimAction;  // what aiming does each frame
    std::vector<engine::Ref<engine::Transform>> backHolders;
    engine::Ref<engine::Transform> backHolder;
    engine::Ref<engine::Transform> pistolHolder;
    engine::Ref<engine::Transform> defaultPistolHolder;
    engine::Ref<ProtoWeapon> currentWeaponScript;
    MaxBullets maximumBullets;
    int shells = 0;
    int mm42 = 0;
    int bullets = 0;
    int arrows = 0;
    int subGrenades = 0;
    int maxGrenades = 2;
    int grenades = 0;
    bool actionButtonIsActive = false;
    engine::Ref<Description> searchActionDescription;
    bool trigger = false;                // the on-screen aim touch is held with a firearm
    int ignoreLayer = kPlayerLayerMask;  // inverted at start: the trigger's cast skips the player
    Timer reactionTimer;
    Timer lastAttackTimer;
    Timer stepTimer;
    engine::Ref<engine::GameObject> enemy;  // the stab target found last
    engine::Ref<engine::AudioSource> sound;
    int gotHealthPack = 0;
    bool allowSearching = true;
    engine::AudioClip* ammoPickSound = nullptr;
    engine::AudioClip* medpackSound = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void ForceStart();
    // Interaction (weapon_controller_interaction.cpp).
    virtual void Search();
    virtual void SearchKorean();
    virtual void LockSearchAt(engine::Transform* settedTransform);
    virtual void UnlockSearch();
    // Stock (weapon_controller_stock.cpp).
    virtual void AddHealthPack();
    virtual void UseHealthPack();
    virtual bool FoundEnemyToStab();
    virtual void StabEnemy();
    // Slots (weapon_controller_slots.cpp).
    virtual bool CheckForDuplicates(engine::Transform* sample);
    virtual void AddWeapon();
    virtual void LoadWeapon(engine::Transform* wep);
    virtual void SetBoughtWeapon(engine::Transform* wep, int slot);
    virtual void AddSpecial(engine::Transform* spec, int slot);
    virtual void AddBullets(int number);
    virtual void AddMm42(int number);
    virtual void AddShells(int number);
    virtual void AddArrows(int number);
    virtual void AddSubGrenades(int number);
    virtual void AddGrenade();
    virtual void AddAmmoPack(int mult);
    virtual void SelectWeapon(int slot);
    virtual void ReplaceWeapon();
    virtual void SetAimToShooting();
    virtual void SetAimToMelee();
    // Trigger and noise (weapon_controller_trigger.cpp).
    virtual void AimWeapon();
    // Hand grenades (weapon_controller_grenades.cpp).
    virtual void AimGrenade();
    virtual void ThrowGrenade();
    virtual void EndThrowGrenade();
    virtual void Fire();
    virtual void Return() {}
    virtual void SwitchWeapon();
    virtual void UseAction();
    virtual void StepLoud();
    virtual void LoudSphere(float range, float panicEffect);
    virtual engine::Transform* GetFreeBackholder();

protected:
    // The registry's interface, else the one the state machine found; none in a bare test.
    InGameGUI* Gui() const;
    // A text code translated by the interface; the code itself without one.
    std::string Text(const std::string& code) const;
    void ShowPrompt(const std::string& text) const;
    void HidePrompt() const;
    void LogPickup(const std::string& line) const;
    void PlayPickSound(engine::AudioClip* clip) const;
    void UpdateCurrentTotal() const;
    // The whole part of counter + n, held to 0 .. cap.
    static int Clamped(int counter, int n, float cap);
    void AddCapped(int& counter, int n, float cap, const char* key);
    void AddUncapped(int& counter, int n, const char* key);
    void CreateSlots();
    // Tags `wep` "Null" and hangs it from the hand: it is held from now on.
    void TakeInHand(engine::Transform* wep) const;
    int FirstEmptySlot() const;
    engine::Transform* SlotAt(int slot) const;
    engine::GameObject* CurrentWeaponObject() const;
    void SearchWith(bool korean);
    void WeaponPrompt(engine::Transform* item, bool korean);
    void BlendAim(float fade);
    void SetCrossColor(const engine::Color& color) const;

private:
    // The body's aim clip and its state name, looked up again only when the clip changes.
    const engine::AnimationClip* aimClip_ = nullptr;
    engine::Name aimClipName_;
};

}  // namespace korvane
