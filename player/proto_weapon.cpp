/*
 * Hangs a weapon in the player's hand, puts it away again and ties it to the ammunition counter it
 * draws from. Setup finds the controller first and reaches the interface, the hand, the body's
 * clips and the bullets through it; Disable chooses a holder afresh and hangs the weapon there.
 * The counter is reached through small helpers that take a pointer to a member, so another kind of
 * weapon swaps the counter and keeps the logic. Without a controller these helpers read 0 and
 * write nothing.
 */
#include "player/proto_weapon.h"

#include "core/core_messages.h"
#include "engine/base/log.h"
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
const char* const kWeaponSpot = "WeaponSpot";
const char* const kAmmoIcon = "AmmoIcon";
const char* const kMesh = "Mesh";
const Vector3 kInHand{0, 90, 90};
}  // namespace

// Run-time state such as bulletsInMag, reloading and lastShotTime is not listed here.
KV_REGISTER(ProtoWeapon) {
    t.Field("damage", &ProtoWeapon::damage)
        .Field("fireRate", &ProtoWeapon::fireRate)
        .Field("magazineSize", &ProtoWeapon::magazineSize)
        .Field("disaccuracy", &ProtoWeapon::disaccuracy)
        .Field("pushForce", &ProtoWeapon::pushForce)
        .Field("maxDistance", &ProtoWeapon::maxDistance)
        .Field("loudRadius", &ProtoWeapon::loudRadius)
        .Field("weaponIcon", &ProtoWeapon::weaponIcon)
        .Field("shootThrough", &ProtoWeapon::shootThrough)
        .Field("stayAnimation", &ProtoWeapon::stayAnimation)
        .Field("walkAnimation", &ProtoWeapon::walkAnimation)
        .Field("runAnimation", &ProtoWeapon::runAnimation)
        .Field("aimAnimation", &ProtoWeapon::aimAnimation)
        .Field("shootAnimation", &ProtoWeapon::shootAnimation)
        .Field("reloadAnimation", &ProtoWeapon::reloadAnimation)
        .Field("weaponSound", &ProtoWeapon::weaponSound)
        .Field("weaponReloadSound", &ProtoWeapon::weaponReloadSound)
        .Field("id", &ProtoWeapon::id)
        .Field("recoil", &ProtoWeapon::recoil)
        .Field("infinite", &ProtoWeapon::infinite)
        .Method(kSetup, &ProtoWeapon::Setup)
        .Method(kDisable, &ProtoWeapon::Disable)
        .Method(kPrepareToLoad, &ProtoWeapon::PrepareToLoad)
        .Method(kCheckBullets, &ProtoWeapon::CheckBullets)
        .Method(kReload, &ProtoWeapon::Reload)
        .Method(kRenew, &ProtoWeapon::Renew)
        .Method(kPickAmmo, &ProtoWeapon::PickAmmo)
        .Method(kTurnLightOff, &ProtoWeapon::TurnLightOff);
}

void ProtoWeapon::Awake() {
    weaponSpot = transform()->Find(kWeaponSpot);
    if (weaponSpot) weaponSpot->gameObject()->SetActive(false);
    ammoIcon = transform()->Find(kAmmoIcon);
}

void ProtoWeapon::Update() {
    // A reload ends by elapsed game time, so it has to be polled for as long as it runs.
    if (reloading) CheckReloading();
}

PlayerStateMachine* ProtoWeapon::State() const { return shot::StateOf(weaponController.get()); }

InGameGUI* ProtoWeapon::Gui() const { return shot::GuiOf(weaponController.get()); }

AnimationController* ProtoWeapon::Body() const {
    PlayerStateMachine* psm = State();
    return psm ? psm->aniCont.get() : nullptr;
}

void ProtoWeapon::FindFlashParts() { shot::FindFlash(*transform(), fleshLight, flash, muzzle, muzzleRenderer); }

void ProtoWeapon::ParentTo(engine::Transform* holder, const Vector3& euler) {
    // Without a holder the weapon keeps its present parent and pose.
    if (!holder) return;
    transform()->SetParent(holder, false);
    transform()->SetLocalPosition(Vector3(0.0f));
    transform()->SetLocalEulerAngles(euler);
}

void ProtoWeapon::Setup() {
    if (weaponSpot) weaponSpot->gameObject()->SetActive(false);
    mesh = transform()->Find(kMesh);
    meshAni = mesh ? mesh->GetComponent<engine::Animation>() : nullptr;
    owner = transform()->root();
    // Has to come before the steps below: the interface, the hand, the body and the bullet counter
    // are all reached through it. With none found, the set-up stops at the next line.
    weaponController = shot::ControllerOf(*transform());
    KV_FAIL_IF(!weaponController, , "{} is set up with no player's WeaponController to answer to", name());
    if (InGameGUI* gui = Gui()) gui->SetNewWeaponIcon(weaponIcon);
    // Only picks weaponHolder; the weapon does not go there until Disable.
    HideInPocket();
    ParentTo(weaponController->handTransform.get(), kInHand);
    playerCam = MotorMotionInput::cameraHolder;
    weaponController->SetAimToShooting();
    if (AnimationController* body = Body())
        body->ReplaceAnimations(stayAnimation, walkAnimation, runAnimation, aimAnimation, shootAnimation,
                                reloadAnimation);
    FindFlashParts();
    for (auto* own : GetComponents<engine::Collider>()) own->SetEnabled(false);  // no longer an item
    // Splits the controller's counter into magazine and reserve again, so a weapon taken back in
    // hand does not resume its old magazine count.
    LoadBullets();
    UpdateBulletGui();
    // A weapon in the hand must not offer ammunition as a lying one does, so its pickup count goes
    // to 0 and its icon off.
    PrepareToLoad(nullptr);
}

void ProtoWeapon::Disable() {
    // Chosen again at this point, because a back holder that was free at set-up may be taken by
    // now.
    HideInPocket();
    KV_WARN_ONCE_IF(!weaponHolder, "{} has no holder to go to: it stays where it is", name());
    ParentTo(weaponHolder.get(), Vector3(0.0f));
}

void ProtoWeapon::HideInPocket() {
    if (weaponController) weaponHolder = weaponController->pistolHolder;
}

void ProtoWeapon::HideOnBack() {
    if (!weaponController) return;
    weaponHolder = weaponController->GetFreeBackholder();
    if (!weaponHolder) weaponHolder = weaponController->backHolder;
}

// `counter` names a field, not a value: &WeaponController::mm42 reads mm42 of whichever controller
// the weapon has at the moment.
int ProtoWeapon::ReadCounter(int WeaponController::*counter) const {
    return weaponController ? weaponController.get()->*counter : 0;
}

void ProtoWeapon::WriteCounter(int WeaponController::*counter, int value) {
    if (weaponController) weaponController.get()->*counter = value;
}

// The caps are floats and the cast drops the fraction, so 60.5 gives 60.
int ProtoWeapon::Cap(float MaxBullets::*cap) const {
    return weaponController ? static_cast<int>(weaponController->maximumBullets.*cap) : 0;
}

void ProtoWeapon::AddThrough(void (WeaponController::*add)(int), int count) {
    if (weaponController) (weaponController.get()->*add)(count);
}

// The default binding, to mm42 and the pistol cap. A kind with other ammunition has to override
// all four together, or its magazine and its cap would follow different counters.
int ProtoWeapon::GetAmmoCount() { return ReadCounter(&WeaponController::mm42); }
void ProtoWeapon::SetAmmoCount(int newVal) { WriteCounter(&WeaponController::mm42, newVal); }
void ProtoWeapon::AddAmmoCount(int count) { AddThrough(&WeaponController::AddMm42, count); }
int ProtoWeapon::GetMaximumBullets() { return Cap(&MaxBullets::pistolBullets); }

}  // namespace korvane
