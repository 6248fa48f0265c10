#pragma once
// The weapon base: everything between the trigger and the hit box. The
// magazine is a window on one of the weapon controller's counters (the
// counter holds every bullet of the type, those in the magazine included);
// the kinds bind the counter, its cap and the holster through the last five
// operations. Split by concern: proto_weapon.cpp (set-up, holsters, the
// pistol binding), proto_weapon_fire.cpp (the shot, flash, recoil),
// proto_weapon_ammo.cpp (magazine, reload, ammunition of a lying weapon).
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/sprite.h"
#include "player/recoil.h"

namespace korvane {

class WeaponController;
struct MaxBullets;
class PlayerStateMachine;
class InGameGUI;
class AnimationController;

class ProtoWeapon : public engine::Component {
    KV_COMPONENT(ProtoWeapon, engine::Component)
public:
    engine::Ref<engine::Transform> owner;
    engine::Ref<WeaponController> weaponController;
    engine::Ref<engine::Transform> playerCam;
    engine::Ref<engine::Transform> weaponHolder;
    float damage = 35;
    float fireRate = 0.33f;  // least game time between two shots, s
    int magazineSize = 12;
    float disaccuracy = 0.01f;  // sideways and upward spread per unit forward
    float pushForce = 10;
    float maxDistance = 70;
    int loudRadius = 2;
    engine::Sprite* weaponIcon = nullptr;
    bool shootThrough = false;
    engine::Ref<engine::Transform> weaponSpot;
    engine::AnimationClip* stayAnimation = nullptr;
    engine::AnimationClip* walkAnimation = nullptr;
    engine::AnimationClip* runAnimation = nullptr;
    engine::AnimationClip* aimAnimation = nullptr;
    engine::AnimationClip* shootAnimation = nullptr;
    engine::AnimationClip* reloadAnimation = nullptr;  // its length is the reload time
    engine::Ref<engine::Transform> mesh;
    engine::Ref<engine::Animation> meshAni;
    float lastShotTime = -10;
    float lastRealodTime = -10;
    bool reloading = false;
    engine::Ref<engine::Transform> fleshLight;
    engine::Ref<engine::Light> flash;
    engine::Ref<engine::Transform> muzzle;
    engine::Ref<engine::Renderer> muzzleRenderer;
    engine::Ref<engine::Transform> ammoIcon;
    engine::AudioClip* weaponSound = nullptr;
    engine::AudioClip* weaponReloadSound = nullptr;
    int id = 0;  // the weapon's line in the weapon catalogue
    ::korvane::Recoil recoil;
    int bulletsToAdd = 0;
    int bulletsInMag = 0;
    int totalBulletsOfType = 0;
    int bulletsToPickUp = 8;
    bool infinite = false;  // the interface shows the magazine alone

    void Awake() override;
    void Update() override;

    virtual void Setup();
    virtual void Disable();
    virtual void Fire();
    virtual void FireNearest();
    virtual void FireThrough();
    virtual void CheckBullets();
    virtual void Reload();
    virtual void CheckReloading();
    virtual void LoadBullets();
    virtual void UpdateBulletGui();
    virtual void UpdateTotalBullets();
    virtual void PickAmmo(engine::GameObject* picker);
    virtual void PrepareToLoad(engine::GameObject* controller);  // the value is not used
    virtual void TurnLightOn();
    virtual void TurnLightOff();
    virtual void Renew();
    virtual void Recoil();
    virtual void HideInPocket();
    virtual int GetAmmoCount();
    virtual void SetAmmoCount(int newVal);
    virtual void AddAmmoCount(int count);
    virtual int GetMaximumBullets();

protected:
    // The controller's links, none when the weapon was never set up.
    PlayerStateMachine* State() const;
    InGameGUI* Gui() const;
    AnimationController* Body() const;
    // The weapon's own children, found again at every set-up.
    void FindFlashParts();
    // The camera a shot starts from; none, with a warning once, before the
    // weapon was set up.
    engine::Transform* ShotCamera();
    // The common start of a shot: an empty magazine asks for a reload, and
    // the rate gate is strict. True when the shot goes ahead.
    bool ReadyToShoot(float now);
    // Steps after the hit: noise, time, sound, counters, interface, body,
    // flash, kick.
    void AfterShot(float now, float panic, bool withFlash);
    // The reload's two ends: the sound and start time, and its end once more
    // than `seconds` have passed since.
    void StartReloadTimer();
    void EndReloadAfter(float seconds);
    float ReloadClipLength() const { return reloadAnimation ? reloadAnimation->length() : 0.0f; }
    void ParentTo(engine::Transform* holder, const engine::Vector3& euler);
    // The kinds' bindings to one counter of the controller; 0 and nothing
    // before the weapon knows its controller.
    int ReadCounter(int WeaponController::*counter) const;
    void WriteCounter(int WeaponController::*counter, int value);
    int Cap(float MaxBullets::*cap) const;
    void AddThrough(void (WeaponController::*add)(int), int count);
    // The long weapons' holster: the first free back holder, else the back bone.
    void HideOnBack();
};

}  // namespace korvane
