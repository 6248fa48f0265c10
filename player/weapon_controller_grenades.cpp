// Aiming and throwing the player's hand grenades.
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "interface/in_game_gui.h"
#include "player/animation_controller.h"
#include "player/grenade.h"
#include "player/motor_motion_input.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
// Passed to Destroy as a delay, so a thrown grenade leaves the scene after 7 seconds even if it
// has no Grenade component.
constexpr float kThrownLifetime = 7;
constexpr float kThrowSpeed = 10;
// Added to the view direction before the speed is applied. A level view gives 10 forward and 0.3 *
// 10 = 3 upward.
const engine::Vector3 kThrowLift{0, 0.3f, 0};
constexpr float kWeaponBackAfter = 0.5f;
}  // namespace

// Swaps the held weapon for the grenade model; EndThrowGrenade swaps them back. The count is not
// tested here: Search binds this action only while grenades > 0.
void WeaponController::AimGrenade() {
    auto* machine = state.TryGet();
    // Refused while locked like every other command: a grenade raised during a
    // level object's action would end that action's lock when thrown.
    if (machine == nullptr || machine->lockedState) return;
    if (auto* model = grenadeTransform.TryGet()) model->gameObject()->SetActive(true);
    if (auto* weapon = CurrentWeaponObject()) weapon->SetActive(false);
    if (auto* body = machine->aniCont.TryGet()) body->AnimateGrenadeAim();
}

// Checks the template, hand and camera holder before anything is made, so an early exit leaves the
// count and the display as they were. The grenade starts at the hand but flies along the camera's
// view.
void WeaponController::ThrowGrenade() {
    engine::Transform* hand = handTransform.TryGet();
    engine::Transform* holder = MotorMotionInput::cameraHolder.TryGet();
    KV_FAIL_IF(grenade == nullptr || hand == nullptr || holder == nullptr, ,
               "ThrowGrenade: no grenade template, hand bone or camera holder; no grenade thrown");
    engine::GameObject* thrown = engine::Instantiate(grenade, hand->position(), engine::kIdentity);
    KV_FAIL_IF(thrown == nullptr, , "ThrowGrenade: the grenade template made nothing");
    --grenades;  // only for a grenade that really left the hand
    engine::Destroy(thrown, kThrownLifetime);
    grenadeScript = thrown->GetComponent<Grenade>();
    if (auto* body = grenadeScript.TryGet()) body->Throw((holder->forward() + kThrowLift) * kThrowSpeed);
    else engine::Log::Warning("the thrown grenade has no Grenade component: it will not explode");
    if (auto* gui = Gui()) gui->SetGrenadeGui(grenades);
    // The hand stays without a weapon for half a second after the throw.
    Invoke(kEndThrowGrenade, kWeaponBackAfter);
}

// Looks up the current slot afresh, so the weapon shown is the one selected now, even if the slot
// changed since AimGrenade hid one.
void WeaponController::EndThrowGrenade() {
    if (auto* model = grenadeTransform.TryGet()) model->gameObject()->SetActive(false);
    if (auto* weapon = CurrentWeaponObject()) weapon->SetActive(true);
}

}  // namespace korvane
