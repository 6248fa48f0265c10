/*
 * When the player enters the volume, switches on the object of the weapon in the current slot and
 * the weapon icon of the game GUI. The two steps are independent: with no weapon controller or an
 * empty slot a warning is logged and the icon is still shown.
 */
#include "levels/reveal_weapon.h"

#include "core/level_control.h"
#include "engine/base/log.h"
#include "interface/in_game_gui.h"
#include "levels/trigger_volume.h"
#include "player/weapon_controller.h"

namespace korvane {

KV_REGISTER(RevealWeapon) {}

void RevealWeapon::OnTriggerEnter(engine::Collider* other) {
    if (!trigger_volume::IsPlayer(other)) return;
    // Comes before the lookups, so the volume is spent even if no weapon is found.
    trigger_volume::DisableCollider(*this);
    auto* weapons = other->GetComponent<WeaponController>();
    KV_WARN_IF(!weapons, "RevealWeapon {}: {} carries no weapon controller", name(), other->gameObject()->name());
    if (weapons) {
        const int slot = weapons->currentWeapon;
        // Guards the index: a negative slot or one past the end gives a null weapon and the
        // warning below.
        const bool inRange = slot >= 0 && slot < static_cast<int>(weapons->weapons.size());
        engine::Transform* weapon = inRange ? weapons->weapons[slot].TryGet() : nullptr;
        KV_WARN_IF(!weapon, "RevealWeapon {}: weapon slot {} is empty", name(), slot);
        if (weapon) weapon->gameObject()->SetActive(true);
    }
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    if (engine::Transform* icon = gui ? gui->weaponIcon.TryGet() : nullptr) icon->gameObject()->SetActive(true);
}

}  // namespace korvane
