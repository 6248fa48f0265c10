#include "player/pw_melee.h"

#include "engine/base/log.h"
#include "player/weapon_controller.h"

namespace korvane {

KV_REGISTER(PWMelee) {}

void PWMelee::Setup() {
    owner = transform()->root();
    weaponController = owner->GetComponent<WeaponController>();
    KV_FAIL_IF(!weaponController, , "{} is set up outside a player with a WeaponController", name());
    ParentTo(weaponController->handTransform.get(), engine::Vector3(0, 0, 90));
    weaponController->SetAimToMelee();
}

}  // namespace korvane
