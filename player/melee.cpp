/*
 * Setup shows the knife, finds its player's controller, hangs the item on the hand and switches
 * the aim to melee; Disable just hides it.
 */
#include "player/melee.h"

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/field_codec.h"
#include "player/player_messages.h"
#include "player/weapon_controller.h"
#include "player/weapon_shot.h"

namespace korvane {

KV_REGISTER(Melee) {
    t.Field("damage", &Melee::damage).Method(kSetup, &Melee::Setup).Method(kDisable, &Melee::Disable);
}

void Melee::Setup() {
    if (auto* shown = GetComponent<engine::Renderer>()) shown->SetEnabled(true);
    // Read from the hierarchy as it stands before the move to the hand, so the item must already
    // hang under its owner.
    owner = transform()->root();
    weaponController = shot::ControllerOf(*transform());
    KV_FAIL_IF(!weaponController, , "{} is set up with no player's WeaponController to answer to", name());
    if (engine::Transform* hand = weaponController->handTransform.get()) {
        // Local values are kept on reparenting, then overwritten, so the pose in the hand is the
        // same wherever the item was.
        transform()->SetParent(hand, false);
        transform()->SetLocalPosition(engine::Vector3(0.0f));
        transform()->SetLocalEulerAngles(engine::Vector3(0, 0, 90));
    }
    weaponController->SetAimToMelee();
}

void Melee::Disable() {
    if (auto* shown = GetComponent<engine::Renderer>()) shown->SetEnabled(false);
}

}  // namespace korvane
