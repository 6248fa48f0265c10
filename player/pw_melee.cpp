/*
 * Hangs the melee weapon from the controller's hand and binds aiming to the controller's empty
 * Return, so aiming with it does nothing.
 */
#include "player/pw_melee.h"

#include "engine/base/log.h"
#include "player/weapon_controller.h"
#include "player/weapon_shot.h"

namespace korvane {

KV_REGISTER(PWMelee) {}

void PWMelee::Setup() {
    owner = transform()->root();
    weaponController = shot::ControllerOf(*transform());
    // Must leave here without a controller, since the hand is read through it below; `owner` is
    // already set by then.
    KV_FAIL_IF(!weaponController, , "{} is set up with no player's WeaponController to answer to", name());
    ParentTo(weaponController->handTransform.get(), engine::Vector3(0, 0, 90));
    weaponController->SetAimToMelee();
}

}  // namespace korvane
