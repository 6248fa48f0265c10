/*
 * Runs a gun from pick-up to holster, with its variants chosen by flags such as pellets and
 * shortReload. Setup ties it to the player's WeaponController, which holds the ammunition
 * counters, and has to come before Fire. A counter includes the rounds in the magazine, so Fire
 * lowers both, while LoadBullets splits the count into magazine and reserve. Reload only starts
 * the wait; Update then polls CheckReloading, which refills the magazine once the time is up.
 */
#include "player/fixed_gun.h"

#include <algorithm>

#include "core/core_messages.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_codec.h"
#include "interface/in_game_gui.h"
#include "player/animation_controller.h"
#include "player/motor_motion_input.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"
#include "player/weapon_shot.h"

namespace korvane {

using engine::Vector3;

namespace {
const engine::Name kMesh{"Mesh"};
const Vector3 kInHand{0, 90, 90};
}  // namespace

KV_REGISTER(FixedGun) {
    t.Field("weaponSpot", &FixedGun::weaponSpot)
        .Field("stayAnimation", &FixedGun::stayAnimation)
        .Field("walkAnimation", &FixedGun::walkAnimation)
        .Field("runAnimation", &FixedGun::runAnimation)
        .Field("aimAnimation", &FixedGun::aimAnimation)
        .Field("shootAnimation", &FixedGun::shootAnimation)
        .Field("reloadAnimation", &FixedGun::reloadAnimation)
        .Field("weaponIcon", &FixedGun::weaponIcon)
        .Field("weaponSound", &FixedGun::weaponSound)
        .Field("weaponReloadSound", &FixedGun::weaponReloadSound)
        .Field("bulletsToPickUp", &FixedGun::bulletsToPickUp)
        .Field("force", &FixedGun::force)
        .Field("shootRadius", &FixedGun::shootRadius)
        .Field("reloadingTimeFix", &FixedGun::reloadingTimeFix)
        .Method(kSetup, &FixedGun::Setup)
        .Method(kDisable, &FixedGun::Disable)
        .Method(kPrepareToLoad, &FixedGun::PrepareToLoad)
        .Method(kCheckBullets, &FixedGun::CheckBullets)
        .Method(kReload, &FixedGun::Reload)
        .Method(kRenew, &FixedGun::Renew)
        .Method(kPickAmmo, &FixedGun::PickAmmo)
        .Method(kTurnLightOff, &FixedGun::TurnLightOff);
}

void FixedGun::Awake() {
    if (markers) {
        weaponSpot = transform()->Find("WeaponSpot");
        if (weaponSpot) weaponSpot->gameObject()->SetActive(false);
        ammoIcon = transform()->Find("AmmoIcon");
    }
    if (pellets) {
        // Fire passes the flipped value on as the ray mask. The flip must happen exactly once, as
        // a second Awake would undo it.
        ignoreWpSplitter = ~ignoreWpSplitter;
        directions.assign(shot::kPellets, Vector3(0.0f));
    }
    // The flash parts are looked up either here or in Setup, never in both.
    if (partsAtCreation) FindFlashParts();
}

void FixedGun::Update() {
    if (reloading) CheckReloading();
}

// Points into the controller itself, so Fire can subtract in place. Null means that no controller
// is known yet, which callers treat as having no ammunition.
int* FixedGun::Counter() const {
    WeaponController* wc = weaponController.get();
    if (!wc) return nullptr;
    switch (ammo) {
        case Ammo::Pistol: return &wc->mm42;
        case Ammo::Auto: return &wc->bullets;
        case Ammo::Shells: return &wc->shells;
    }
    return nullptr;
}

// Without a controller the cap is 0.
int FixedGun::Cap() const {
    WeaponController* wc = weaponController.get();
    if (!wc) return 0;
    switch (ammo) {
        case Ammo::Pistol: return static_cast<int>(wc->maximumBullets.pistolBullets);
        case Ammo::Auto: return static_cast<int>(wc->maximumBullets.autoBullets);
        case Ammo::Shells: return static_cast<int>(wc->maximumBullets.shotgunBullets);
    }
    return 0;
}

void FixedGun::AddToCounter(int count) {
    WeaponController* wc = weaponController.get();
    if (!wc) return;
    switch (ammo) {
        case Ammo::Pistol: wc->AddMm42(count); break;
        case Ammo::Auto: wc->AddBullets(count); break;
        case Ammo::Shells: wc->AddShells(count); break;
    }
}

PlayerStateMachine* FixedGun::State() const { return shot::StateOf(weaponController.get()); }

InGameGUI* FixedGun::Gui() const { return shot::GuiOf(weaponController.get()); }

void FixedGun::FindFlashParts() { shot::FindFlash(*transform(), fleshLight, flash, muzzle, muzzleRenderer); }

void FixedGun::ShowMarkers(bool icon, bool spot) {
    if (!markers) return;
    if (ammoIcon) ammoIcon->gameObject()->SetActive(icon);
    if (weaponSpot) weaponSpot->gameObject()->SetActive(spot);
}

void FixedGun::Setup() {
    if (weaponSpot) weaponSpot->gameObject()->SetActive(false);
    mesh = transform()->Find(kMesh.str());
    meshAni = mesh ? mesh->GetComponent<engine::Animation>() : nullptr;
    owner = transform()->root();
    weaponController = shot::ControllerOf(*transform());
    // Everything below uses the controller unchecked, so Setup stops here without one and the gun
    // stays unparented and unloaded.
    KV_FAIL_IF(!weaponController, , "{} is set up with no player's WeaponController to answer to", name());
    if (InGameGUI* gui = Gui()) gui->SetNewWeaponIcon(weaponIcon);
    if (engine::Transform* hand = weaponController->handTransform.get()) {
        // The local position and angles are set after the parent, since they are relative to the
        // hand.
        transform()->SetParent(hand, false);
        transform()->SetLocalPosition(Vector3(0.0f));
        transform()->SetLocalEulerAngles(kInHand);
    }
    playerCam = MotorMotionInput::cameraHolder;
    weaponController->SetAimToShooting();
    if (PlayerStateMachine* psm = State())
        if (AnimationController* body = psm->aniCont.get())
            body->ReplaceAnimations(stayAnimation, walkAnimation, runAnimation, aimAnimation, shootAnimation,
                                    reloadAnimation);
    weaponHolder = onBack ? weaponController->backHolder : weaponController->pistolHolder;
    if (!partsAtCreation) FindFlashParts();
    for (auto* own : GetComponents<engine::Collider>()) own->SetEnabled(false);  // no longer an item
    // Needs the controller found above, because the magazine is filled from its counter.
    LoadBullets();
    UpdateBulletGui();
    // A gun in the hand no longer offers ammunition: this clears bulletsToPickUp and hides both
    // markers.
    PrepareToLoad();
}

// Moves the gun to the holder chosen in Setup. Rounds, controller and a running reload are left
// untouched.
void FixedGun::Disable() {
    engine::Transform* holder = weaponHolder.get();
    KV_WARN_ONCE_IF(!holder, "{} has no holder to go to: it stays where it is", name());
    if (!holder) return;
    transform()->SetParent(holder, false);
    transform()->SetLocalPosition(Vector3(0, 0, holsterDepth));
    transform()->SetLocalEulerAngles(Vector3(0.0f));
}

void FixedGun::Fire() {
    engine::Transform* cam = playerCam.get();
    int* counter = Counter();
    KV_WARN_ONCE_IF(!cam || !counter, "{} fired before it was set up", name());
    // A counter exists only with a controller, so this check also covers the uses of
    // weaponController below.
    if (!cam || !counter) return;
    const float now = engine::Time::time();
    const float dealt = damage * weaponController->overallDamage;
    Vector3 direction(0.0f);
    if (pellets) {
        // With radiusFirst the pattern uses a radius drawn for this call; otherwise it uses the
        // one drawn by the call before. Both happen ahead of the magazine and rate checks, so a
        // refused shot also draws new values.
        if (radiusFirst) radius = shot::DrawRadius(shootRadius);
        shot::BuildPellets(*cam, disaccuracy, radius, directions);
        if (!radiusFirst) radius = shot::DrawRadius(shootRadius);
    } else {
        direction = shot::SpreadDirection(*cam, disaccuracy);
    }
    // Tested before the fire rate, so pulling the trigger on an empty magazine asks for a reload
    // without waiting.
    if (bulletsInMag < 1) {
        if (PlayerStateMachine* psm = State()) psm->TryToReload();
        return;
    }
    // More than fireRate seconds must have passed; a refused call leaves lastShotTime alone and
    // does not lengthen the wait.
    if (now - lastShotTime <= fireRate) return;
    if (pellets) {
        shot::FirePellets(directions, *cam, maxDistance, ignoreWpSplitter, cachedLookUp ? &hitCache : nullptr, push,
                          dealt);
    } else {
        // A single bullet goes through the pellet code as a list of one direction.
        shot::FirePellets({&direction, 1}, *cam, maxDistance, shot::kAllButPlayer, cachedLookUp ? &hitCache : nullptr,
                          push, dealt);
    }
    weaponController->LoudSphere(static_cast<float>(loudRadius), panic);
    lastShotTime = now;
    if (weaponController->sound && weaponSound) weaponController->sound->PlayOneShot(weaponSound, 1.0f);
    // Both numbers drop together, which keeps the reserve right without recomputing it: 20 rounds
    // with 6 loaded leave 14 in reserve, and after the shot 19 with 5 loaded still leave 14.
    bulletsInMag -= 1;
    *counter -= 1;
    UpdateBulletGui();
    if (PlayerStateMachine* psm = State())
        if (AnimationController* body = psm->aniCont.get()) body->AnimateFire();
    TurnLightOn();
    Recoil();
}

void FixedGun::CheckBullets() {
    // A reload needs rounds in reserve and room in the magazine; otherwise the request is dropped.
    if (totalBulletsOfType > 0 && bulletsInMag < magazineSize)
        if (PlayerStateMachine* psm = State()) psm->ReloadState();
}

void FixedGun::Reload() {
    // A repeated call would replay the sound and restart the wait.
    if (reloading) return;
    if (weaponController && weaponController->sound && weaponReloadSound)
        weaponController->sound->PlayOneShot(weaponReloadSound, shot::kReloadVolume);
    if (shortReload) {
        reloadingTimeFix = shot::ReloadShortening(bulletsInMag);
    } else {
        shot::RewindReloadClip(meshAni.get());
    }
    reloading = true;
    lastRealodTime = engine::Time::time();
}

void FixedGun::CheckReloading() {
    const float length = reloadAnimation ? reloadAnimation->length() : 0.0f;
    const float early = shortReload ? reloadingTimeFix : 0.0f;
    // A clip of 2 s with a shortening of 0.5 s ends the reload after 1.5 s. With no clip the
    // length is 0, so the reload ends as soon as the clock has moved on.
    if (engine::Time::time() - lastRealodTime <= length - early) return;
    if (PlayerStateMachine* psm = State()) psm->EndReloading();
    // Cleared after EndReloading, so a Reload call made from inside it is ignored.
    reloading = false;
    LoadBullets();
}

void FixedGun::LoadBullets() {
    const int count = Counter() ? *Counter() : 0;
    // Filled from the whole count, which still includes rounds left in the old magazine, so
    // reloading early wastes none. If the fill is 6 out of 20, the reserve becomes 14.
    bulletsToAdd = shot::MagazineFill(magazineSize, count);
    bulletsInMag = bulletsToAdd;
    totalBulletsOfType = count - bulletsToAdd;
    UpdateBulletGui();
}

void FixedGun::UpdateTotalBullets() {
    const int count = Counter() ? *Counter() : 0;
    // Keeps the reserve between 0 and the cap when the counter changed elsewhere: a count of 4
    // with 6 loaded gives 0, not -2. The inner max is there because std::clamp needs its upper
    // bound to be no lower than its lower one.
    totalBulletsOfType = std::clamp(count - bulletsInMag, 0, std::max(Cap(), 0));
    UpdateBulletGui();
}

void FixedGun::UpdateBulletGui() {
    if (InGameGUI* gui = Gui()) gui->SetWeaponBulletText(bulletsInMag, totalBulletsOfType);
}

void FixedGun::PickAmmo(engine::GameObject* picker) {
    if (bulletsToPickUp < 1 || !picker) return;
    // Set even if nothing is taken, since Counter and Cap below read the picker's controller.
    weaponController = picker->GetComponent<WeaponController>();
    const int* counter = Counter();
    // A picker already at the cap takes nothing, and the ammunition stays available for later.
    if (!counter || Cap() <= *counter) return;
    AddToCounter(bulletsToPickUp);
    bulletsToPickUp = 0;
    // The ammunition is gone but the gun is not, so its own marker takes over from the icon.
    ShowMarkers(false, true);
}

void FixedGun::PrepareToLoad() {
    bulletsToPickUp = 0;
    ShowMarkers(false, false);
}

// Makes the item worth picking again with renewAmount rounds, replacing rather than adding to what
// was left.
void FixedGun::Renew() {
    if (markers && ammoIcon) ammoIcon->gameObject()->SetActive(true);
    bulletsToPickUp = renewAmount;
}

void FixedGun::TurnLightOn() { shot::FlashOn(*this, flash.get(), muzzle.get(), muzzleRenderer.get()); }

void FixedGun::TurnLightOff() { shot::FlashOff(flash.get(), muzzleRenderer.get()); }

void FixedGun::Recoil() {
    MotorMotionInput* rig = weaponController ? weaponController->motionInput.get() : nullptr;
    // With kickFromForce the strength comes from the registered force field, which scene data can
    // set, while the other kick values still come from kick.
    if (rig) rig->ShakeCamera(kickFromForce ? force : kick.force, kick.time, kick.returnNormalized, kick.shakePart);
}

}  // namespace korvane
