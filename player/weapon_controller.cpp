#include "player/weapon_controller.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"

namespace korvane {

// It starts before the level controller, which then hands out restored and
// granted weapons after the melee and default ones are in slots 0 and 1.
KV_REGISTER(WeaponController) { t.Field("totalSlots", &WeaponController::totalSlots).ExecutionOrder(-100); }

void WeaponController::ForceStart() {
    weapons.assign(static_cast<std::size_t>(std::max(totalSlots, 0)), nullptr);
    emptySlots = static_cast<int>(weapons.size()) - 2;
}

void WeaponController::LoadWeapon(engine::Transform* wep) {
    if (!wep) return;
    for (std::size_t slot = 1; slot < weapons.size(); ++slot) {
        if (weapons[slot]) continue;
        weapons[slot] = wep;
        SelectWeapon(static_cast<int>(slot));
        --emptySlots;
        return;
    }
}

void WeaponController::SelectWeapon(int slot) {
    if (slot < 0 || slot >= static_cast<int>(weapons.size()) || !weapons[slot]) return;
    currentWeapon = slot;
}

void WeaponController::Awake() {
    state = GetComponent<PlayerStateMachine>();
    action.Set(this, &WeaponController::Return);
}

void WeaponController::UseAction() {
    engine::Transform* target = hittedObject.TryGet();
    KV_FAIL_IF(target == nullptr, , "UseAction without a searched item");
    engine::Transform* root = transform()->root();
    target->gameObject()->SendMessage(kStartAction, root, engine::SendMessageOptions::RequireReceiver);
}

void WeaponController::LockSearchAt(engine::Transform* t) {
    hittedObject = t;
    allowSearching = false;
    action.Set(this, &WeaponController::UseAction);
}

void WeaponController::UnlockSearch() {
    allowSearching = true;
    hittedObject = nullptr;
    action.Set(this, &WeaponController::Return);
}

}  // namespace korvane
