// The weapon slots of the weapon controller and its messages to the weapons.
#include "core/weapon_loader.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "player/player_messages.h"
#include "player/proto_weapon.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
constexpr int kDefaultPistolSlot = 1;
// Slots 0 and 1 are never counted in emptySlots.
constexpr int kFirstFreeSlot = 2;
constexpr const char* kHeldTag = "Null";
}  // namespace

// Four slots in all give emptySlots = 4 - 2 = 2. A negative total makes an empty list instead of a
// huge unsigned size.
void WeaponController::CreateSlots() {
    weapons.assign(static_cast<std::size_t>(std::max(totalSlots, 0)), nullptr);
    emptySlots = static_cast<int>(weapons.size()) - kFirstFreeSlot;
}

// Gives null alike for a number out of range, an empty slot and a weapon that no longer exists, so
// callers need one test only.
engine::Transform* WeaponController::SlotAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[slot].TryGet();
}

engine::GameObject* WeaponController::CurrentWeaponObject() const {
    engine::Transform* held = SlotAt(currentWeapon);
    return held ? held->gameObject() : nullptr;
}

// Skips slot 0, which is therefore never filled by AddWeapon or LoadWeapon. Returns -1 when
// everything from slot 1 on is taken.
int WeaponController::FirstEmptySlot() const {
    for (int slot = kDefaultPistolSlot; slot < static_cast<int>(weapons.size()); ++slot)
        if (!weapons[slot]) return slot;
    return -1;
}

// Retags and reparents only; storing the weapon in a slot and selecting it are left to the caller.
// The name is kept, since CheckForDuplicates compares names.
void WeaponController::TakeInHand(engine::Transform* wep) const {
    wep->gameObject()->SetTag(kHeldTag);  // the search ignores it from now on
    if (auto* hand = handTransform.TryGet()) wep->SetParent(hand);
}

// Puts a weapon into a given slot, over whatever the slot referred to. Unlike AddWeapon it neither
// changes the tag nor counts emptySlots down.
void WeaponController::AddSpecial(engine::Transform* spec, int slot) {
    KV_FAIL_IF(spec == nullptr, , "AddSpecial without a weapon for slot {}", slot);
    KV_FAIL_IF(slot < 0 || slot >= static_cast<int>(weapons.size()), , "AddSpecial: no slot {}", slot);
    if (auto* hand = handTransform.TryGet()) spec->SetParent(hand);
    spec->gameObject()->SendMessage(kSetup, engine::SendMessageOptions::DontRequireReceiver);
    // Must come before SelectWeapon, which ignores an empty slot.
    weapons[slot] = spec;
    SelectWeapon(slot);
}

// Makes one slot current: every other held weapon is told to disable itself, and the chosen one is
// set up. An empty or invalid slot changes nothing, so the present weapon stays in hand.
void WeaponController::SelectWeapon(int slot) {
    if (SlotAt(slot) == nullptr) return;
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
        engine::Transform* held = SlotAt(i);
        if (held == nullptr) continue;
        if (i != slot) {
            held->gameObject()->SendMessage(kDisable, engine::SendMessageOptions::DontRequireReceiver);
            continue;
        }
        currentWeaponScript = held->GetComponent<ProtoWeapon>();
        // A held object without the component still becomes current, with an empty script
        // reference.
        if (auto* weapon = currentWeaponScript.TryGet()) weapon->Setup();
        currentWeapon = slot;
    }
}

// Cycles 1, 2, 3 and back to 1, leaving out slot 3 when empty. From slot 1 with slot 2 empty,
// SelectWeapon does nothing and the player keeps slot 1. Slot 0 also leads to 1.
void WeaponController::SwitchWeapon() {
    constexpr int kSecond = 2, kThird = 3;
    if (currentWeapon == kSecond) SelectWeapon(SlotAt(kThird) ? kThird : kDefaultPistolSlot);
    else if (currentWeapon == kDefaultPistolSlot) SelectWeapon(kSecond);
    else SelectWeapon(kDefaultPistolSlot);
}

// Compares object names from slot 1 on, so two copies of a weapon count as the same one and slot 0
// is not considered.
bool WeaponController::CheckForDuplicates(engine::Transform* sample) {
    if (sample == nullptr) return false;
    for (int slot = kDefaultPistolSlot; slot < static_cast<int>(weapons.size()); ++slot) {
        engine::Transform* held = SlotAt(slot);
        if (held != nullptr && held->gameObject()->name() == sample->gameObject()->name()) return true;
    }
    return false;
}

// Bound to the action button by WeaponPrompt while a slot is free. Both checks come before the
// item is touched, so a failed call leaves it lying in the level with its tag.
void WeaponController::AddWeapon() {
    engine::Transform* item = hittedObject.TryGet();
    KV_FAIL_IF(item == nullptr, , "AddWeapon without a weapon in reach");
    const int slot = FirstEmptySlot();
    KV_FAIL_IF(slot < 0, , "AddWeapon: no free slot for '{}'", item->gameObject()->name());
    TakeInHand(item);
    weapons[slot] = item;
    SelectWeapon(slot);
    --emptySlots;
}

// Works like AddWeapon for a weapon passed in directly. The prepare message carries the player's
// object and goes out before SelectWeapon calls Setup.
void WeaponController::LoadWeapon(engine::Transform* wep) {
    KV_FAIL_IF(wep == nullptr, , "LoadWeapon without a weapon");
    const int slot = FirstEmptySlot();
    KV_FAIL_IF(slot < 0, , "LoadWeapon: no free slot for '{}'", wep->gameObject()->name());
    TakeInHand(wep);
    weapons[slot] = wep;
    wep->gameObject()->SendMessage(kPrepareToLoad, gameObject(), engine::SendMessageOptions::DontRequireReceiver);
    SelectWeapon(slot);
    --emptySlots;
}

// Puts a weapon into a chosen slot and destroys the previous one. emptySlots drops only if the
// slot was empty, since an exchange leaves the number of held weapons the same.
void WeaponController::SetBoughtWeapon(engine::Transform* wep, int slot) {
    KV_FAIL_IF(wep == nullptr, , "SetBoughtWeapon without a weapon");
    KV_FAIL_IF(slot < 0 || slot >= static_cast<int>(weapons.size()), , "SetBoughtWeapon: no slot {}", slot);
    TakeInHand(wep);
    if (engine::Transform* old = SlotAt(slot)) {
        old->gameObject()->SendMessage(kDisable, engine::SendMessageOptions::DontRequireReceiver);
        engine::Destroy(old->gameObject());
    } else {
        --emptySlots;
    }
    weapons[slot] = wep;
    wep->gameObject()->SendMessage(kPrepareToLoad, gameObject(), engine::SendMessageOptions::DontRequireReceiver);
    SelectWeapon(slot);
}

// Swaps the weapon in hand for the one in reach. The held object is destroyed, and the weapon left
// in its place comes from WeaponLoader by its id. emptySlots stays as it is: one goes, one comes.
void WeaponController::ReplaceWeapon() {
    engine::Transform* item = hittedObject.TryGet();
    KV_FAIL_IF(item == nullptr, , "ReplaceWeapon without a weapon in reach");
    engine::Transform* old = SlotAt(currentWeapon);
    KV_FAIL_IF(old == nullptr, , "ReplaceWeapon: slot {} is empty", currentWeapon);
    if (auto* oldScript = old->GetComponent<ProtoWeapon>()) {
        if (engine::Transform* dropped = WeaponLoader::GetWeaponById(oldScript->id)) {
            if (auto* droppedScript = dropped->GetComponent<ProtoWeapon>()) droppedScript->PrepareToLoad(gameObject());
            // Uses the item's place while it still lies there; TakeInHand below attaches it to the
            // hand.
            dropped->SetPositionAndRotation(item->position(), item->rotation());
        }
    } else {
        engine::Log::Warning(fmt::format("'{}' in slot {} is no catalogue weapon: nothing is dropped",
                                         old->gameObject()->name(), currentWeapon));
    }
    engine::Destroy(old->gameObject());
    weapons[currentWeapon] = item;
    TakeInHand(item);
    // The slot is already current, so the script is fetched here and SelectWeapon, with its
    // disable messages to the other slots, is not needed.
    currentWeaponScript = item->GetComponent<ProtoWeapon>();
    if (auto* weapon = currentWeaponScript.TryGet()) {
        weapon->Setup();
        weapon->UpdateTotalBullets();
    }
}

// A holder counts as free while it has no child, so attaching a weapon to it is what reserves it.
// Returns null when all are taken.
engine::Transform* WeaponController::GetFreeBackholder() {
    for (const auto& holder : backHolders)
        if (auto* point = holder.TryGet(); point != nullptr && point->childCount() == 0) return point;
    return nullptr;
}

}  // namespace korvane
