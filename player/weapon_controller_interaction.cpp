// What the weapon controller finds around the player: the items the action
// button acts on, the pickups taken by walking over them, and the stab target.
#include "enemies/proto_enemy.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "interface/get_translate.h"
#include "levels/description.h"
#include "player/animation_controller.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
constexpr std::string_view kKorean = "Korean";
constexpr std::string_view kSwatTag = "Swat";
// Picked-up grenades and health packs leave the level this way; they are never destroyed.
const engine::Vector3 kOutOfLevel{0, -500, 0};
// Lifts both ends of the sight line in FoundEnemyToStab by one unit, so that it does not run along
// the floor between two standing bodies.
const engine::Vector3 kRaised{0, 1, 0};
constexpr float kStabTurnTime = 0.5f;
// Degrees between the direction from player to target and the target's own facing: 180 means face
// to face, 0 means the player is right behind.
constexpr float kFrontStabAngle = 120;
}  // namespace

// Refreshes what the action button does. The language only changes the word order of the replace
// prompt; the search itself is shared.
void WeaponController::Search() {
    if (GetTranslate::currentLanguage == kKorean) {
        SearchKorean();
        return;
    }
    SearchWith(false);
}

void WeaponController::SearchKorean() { SearchWith(true); }

// Takes the nearest item in reach and branches on its tag. Ammo, grenades and health packs are
// taken at once, while weapons, tripwires and usable objects only set up action, hittedObject and
// the prompt for a later press of the button.
void WeaponController::SearchWith(bool korean) {
    const engine::Vector3 here = transform()->position();
    // The physics query wants a bit mask, not a layer number: layer 9 would become 1 << 9 = 512.
    const std::vector<engine::Collider*> items = engine::Physics::OverlapSphere(here, kSearchRadius, 1 << itemsLayer);
    // Assumed active first; the branches that leave the button nothing to do switch it off again.
    actionButtonIsActive = true;
    if (items.empty()) {
        HidePrompt();
        // With nothing in reach the button raises a grenade if the player has one, otherwise it is
        // bound to Return.
        if (grenades > 0) action.Set(this, &WeaponController::AimGrenade);
        else action.Set(this, &WeaponController::Return);
        actionButtonIsActive = false;
        // Dropped so that AddWeapon, ReplaceWeapon and UseAction cannot act on an item the player
        // has walked away from.
        hittedObject = nullptr;
        return;
    }
    engine::Collider* nearest = nullptr;
    float nearestDistance = 0;
    for (engine::Collider* candidate : items) {
        // Measured between the transforms, not to the collider's surface, so a large item can
        // overlap the sphere and still lose to a small one. On a tie the earlier one stays.
        const float distance = glm::length(candidate->transform()->position() - here);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    engine::GameObject* itemObject = nearest->gameObject();
    engine::Transform* item = itemObject->transform();
    searchActionDescription = itemObject->GetComponent<Description>();
    const auto send = engine::SendMessageOptions::DontRequireReceiver;

    if (itemObject->CompareTag("Weapon")) {
        // Asked before the weapon can enter a slot; afterwards it would match itself. A weapon of
        // a name already held still gets the ammo message but offers no prompt.
        const bool duplicate = CheckForDuplicates(item);
        itemObject->SendMessage(kPickAmmo, gameObject(), send);
        hittedObject = item;
        if (duplicate) actionButtonIsActive = false;
        else WeaponPrompt(item, korean);
    } else if (itemObject->CompareTag("Grenade")) {
        // AddGrenade has no limit of its own, so it is held here. With maxGrenades 3, a player
        // holding 2 takes this one and the next stays in the level.
        if (grenades < maxGrenades) {
            AddGrenade();
            item->SetPosition(kOutOfLevel);
        }
    } else if (itemObject->CompareTag("HealthPack")) {
        actionButtonIsActive = false;
        // Only one pack can be carried; a second one stays where it lies until the first is used.
        if (gotHealthPack != 1) {
            item->SetPosition(kOutOfLevel);
            AddHealthPack();
        }
    } else if (itemObject->CompareTag("Ammo")) {
        actionButtonIsActive = false;
        itemObject->SendMessage(kPickAmmo, gameObject(), send);
    } else if (itemObject->CompareTag("Tripwire")) {
        // A tripwire needs at least one grenade in stock; without one there is neither prompt nor
        // action.
        if (grenades <= 0) {
            actionButtonIsActive = false;
            return;
        }
        ShowPrompt(Text("TRIPWIRE"));
        action.Set(this, &WeaponController::UseAction);
        hittedObject = item;
    } else if (itemObject->CompareTag("Action")) {
        Description* description = searchActionDescription.TryGet();
        KV_WARN_ONCE_IF(description == nullptr, "the usable object '{}' has no Description: no prompt",
                        itemObject->name());
        ShowPrompt(description ? Text(description->GetText()) : std::string());
        action.Set(this, &WeaponController::UseAction);
        hittedObject = item;
    }
}

// Chooses between adding and replacing. A free slot always wins; with none left, slot 1 is
// protected and slots 2 and 3 give up the weapon in hand. The bound action later reads
// hittedObject, which SearchWith has set before this call.
void WeaponController::WeaponPrompt(engine::Transform* item, bool korean) {
    const std::string itemName = Text(item->gameObject()->name());
    if (emptySlots >= 1) {
        ShowPrompt(Text("PICKUPWEP") + " " + itemName);
        action.Set(this, &WeaponController::AddWeapon);
    } else if (currentWeapon == 1) {
        ShowPrompt(Text("CANTREPLACE"));
        action.Set(this, &WeaponController::Return);
    } else if (currentWeapon == 2 || currentWeapon == 3) {
        engine::GameObject* held = CurrentWeaponObject();
        const std::string heldName = held ? Text(held->name()) : std::string();
        // Korean puts the verb last, joined to the new weapon's name.
        ShowPrompt(korean ? heldName + " " + Text("REPFOR") + " " + itemName + Text("REPLACE") + " "
                          : Text("REPLACE") + " " + heldName + " " + Text("REPFOR") + " " + itemName);
        action.Set(this, &WeaponController::ReplaceWeapon);
    }
    // With the knife in hand the button keeps its previous action.
}

// Pins the action button to one object by setting the target and clearing allowSearching.
// UnlockSearch must follow to end this.
void WeaponController::LockSearchAt(engine::Transform* settedTransform) {
    hittedObject = settedTransform;
    allowSearching = false;
    action.Set(this, &WeaponController::UseAction);
}

// Goes back to the idle state of an empty search, except that the button gets Return even when
// grenades are in stock; the next Search binds AimGrenade again.
void WeaponController::UnlockSearch() {
    allowSearching = true;
    hittedObject = nullptr;
    action.Set(this, &WeaponController::Return);
    actionButtonIsActive = false;
    HidePrompt();
}

// The target may have been destroyed between the search and the press, hence the check through the
// reference. The receiver gets the root of the player's hierarchy, not this component's own
// transform.
void WeaponController::UseAction() {
    engine::Transform* target = hittedObject.TryGet();
    KV_FAIL_IF(target == nullptr, , "UseAction without a searched item");
    target->gameObject()->SendMessage(kStartAction, transform()->root(), engine::SendMessageOptions::RequireReceiver);
}

// Looks for someone to stab and stores the result in enemy just before returning true; StabEnemy
// reads it from there, so call that only after a true result.
bool WeaponController::FoundEnemyToStab() {
    const engine::Vector3 here = transform()->position();
    const std::vector<engine::Collider*> bodies = engine::Physics::OverlapSphere(here, kStabRadius, kLivingBodyMask);
    if (bodies.empty()) {
        enemy = nullptr;
        return false;
    }
    engine::GameObject* first = nullptr;
    for (engine::Collider* body : bodies) {
        // A hit means level geometry stands between the two, so a body behind a wall is passed
        // over and the next one tried. Bodies come in the order of the physics query, not by
        // distance.
        if (engine::Physics::Linecast(here + kRaised, body->transform()->position() + kRaised, kLevelMask)) continue;
        first = body->gameObject();
        break;
    }
    if (first == nullptr) return false;
    // Only the first visible body counts: a soldier of the player's side blocks the stab.
    if (first->tag() == gameObject()->tag() || first->CompareTag(kSwatTag)) return false;
    enemy = first;
    return true;
}

// Starts the turn, picks front or back by the angle, hands over the victim's clip, starts the
// attack and last tells the victim. The clip goes first so that it is in place when the attack
// begins.
void WeaponController::StabEnemy() {
    engine::GameObject* target = enemy.TryGet();
    KV_FAIL_IF(target == nullptr, , "StabEnemy without a target");
    auto* machine = state.TryGet();
    KV_FAIL_IF(machine == nullptr, , "StabEnemy: the player has no state machine");
    const engine::Vector3 toTarget = target->transform()->position() - transform()->position();
    machine->RotateToOverTime(engine::LookRotation(toTarget), kStabTurnTime);
    auto* victim = target->GetComponent<ProtoEnemy>();
    // A target without this component makes the player turn, but no attack starts and no message
    // is sent.
    if (victim == nullptr) return;
    const engine::Vector3 facing = target->transform()->forward();
    // An angle to a zero-length vector has no meaning. When both stand on the same point the angle
    // counts as 0, which leads to the back stab.
    const bool measurable = glm::length(toTarget) * glm::length(facing) >= 1e-15f;
    // With toTarget (0, 0, 1) and facing (0, 0, -1) this gives 180, above 120, so a front stab. A
    // victim seen from the side gives 90 and is stabbed as from behind.
    const float angle = measurable ? engine::Angle(toTarget, facing) : 0.0f;
    auto* body = machine->aniCont.TryGet();
    const auto send = engine::SendMessageOptions::DontRequireReceiver;
    // A target whose class gives no clip is stabbed with the player's own.
    if (angle > kFrontStabAngle) {
        if (auto* clip = victim->ReturnFrontstabAnimation(); clip != nullptr && body != nullptr)
            body->SetFrontStabAnimation(clip);
        machine->FrontMeleeAttack();
        target->SendMessage(kFrontStab, transform(), send);
    } else {
        if (auto* clip = victim->ReturnBackstabAnimation(); clip != nullptr && body != nullptr)
            body->SetBackStabAnimation(clip);
        machine->BackMeleeAttack();
        target->SendMessage(kBackStab, transform(), send);
    }
}

}  // namespace korvane
