#pragma once
// The older self-contained guns, one component per weapon model, each with
// its numbers fixed in code. They answer the same messages as the weapon
// base but are not kinds of it: the counter is written directly, the push,
// noise and kick are fixed, and the holster is a fixed bone. One shared
// body; each model (ColtMK5, USP, ...) only sets its numbers.
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/sprite.h"
#include "player/recoil.h"
#include "player/weapon_shot.h"

namespace korvane {

class WeaponController;
class PlayerStateMachine;
class InGameGUI;

class FixedGun : public engine::Component {
    KV_COMPONENT(FixedGun, engine::Component)
public:
    enum class Ammo { Pistol, Auto, Shells };

    engine::Ref<engine::Transform> owner;
    engine::Ref<WeaponController> weaponController;
    engine::Ref<engine::Transform> playerCam;
    engine::Ref<engine::Transform> weaponHolder;
    float damage = 35;
    float fireRate = 0.33f;
    int magazineSize = 12;
    float disaccuracy = 0.01f;
    float maxDistance = 70;
    engine::Ref<engine::Transform> weaponSpot;
    engine::AnimationClip* stayAnimation = nullptr;
    engine::AnimationClip* walkAnimation = nullptr;
    engine::AnimationClip* runAnimation = nullptr;
    engine::AnimationClip* aimAnimation = nullptr;
    engine::AnimationClip* shootAnimation = nullptr;
    engine::AnimationClip* reloadAnimation = nullptr;
    engine::Sprite* weaponIcon = nullptr;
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
    int loudRadius = 2;
    engine::AudioClip* weaponSound = nullptr;
    engine::AudioClip* weaponReloadSound = nullptr;
    int bulletsToAdd = 0;
    int bulletsInMag = 0;
    int totalBulletsOfType = 0;
    int bulletsToPickUp = 8;
    // Extras of some models.
    float force = 3;  // the kick's amplitude where the model reads it
    shot::HitBoxCache hitCache;
    int ignoreWpSplitter = 256;  // the pellets' mask, inverted at creation
    std::vector<engine::Vector3> directions;
    int shootRadius = 30;
    int radius = 30;
    float reloadingTimeFix = 0;

    void Awake() override;
    void Update() override;

    virtual void Setup();
    virtual void Disable();
    virtual void Fire();
    virtual void CheckBullets();
    virtual void Reload();
    virtual void CheckReloading();
    virtual void LoadBullets();
    virtual void UpdateBulletGui();
    virtual void UpdateTotalBullets();
    virtual void PickAmmo(engine::GameObject* picker);
    virtual void PrepareToLoad();
    virtual void TurnLightOn();
    virtual void TurnLightOff();
    virtual void Renew();
    virtual void Recoil();

protected:
    // What differs between the models, set by each model's constructor.
    Ammo ammo = Ammo::Pistol;
    float push = 10;
    float panic = 2;
    ::korvane::Recoil kick{6, 0.3f, 1, 0.2f};
    bool kickFromForce = false;  // the kick's amplitude is `force`
    bool onBack = false;
    float holsterDepth = 0;  // local z in the holster
    bool pellets = false;
    bool cachedLookUp = false;
    bool radiusFirst = false;  // the fresh radius already shapes this pattern
    bool shortReload = false;
    bool markers = true;           // a marker and an ammunition icon
    bool partsAtCreation = false;  // the flash parts are found at creation, not at set-up
    int renewAmount = 8;

    int* Counter() const;  // none before the gun knows its controller
    int Cap() const;
    void AddToCounter(int count);
    PlayerStateMachine* State() const;
    InGameGUI* Gui() const;
    void FindFlashParts();
    void ShowMarkers(bool icon, bool spot);
};

}  // namespace korvane
