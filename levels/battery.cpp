/*
 * Each action starts a player clip, sets midAction and schedules two delayed calls: one that moves
 * the battery partway through or at the end of the clip, and EndMidAction at its end. While
 * pickedUp is set, Update runs SearchDropZone every frame, which records the nearby zone and what
 * may be done there in interactObject, dropAction, batteryAtPlace and allowAction. The next press
 * reads those flags in PutDownAction and so becomes a drop, an installation or a plain put-down.
 */
#include "levels/battery.h"

#include <glm/geometric.hpp>

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"
#include "levels/level_object_use.h"
#include "levels/use_protocol.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

using namespace machine_messages;
using level_use::ClipLength;

namespace {
constexpr float kSearchRadius = 0.6f;
constexpr float kAttachAt = 0.1f;  // of the pick-up clip
constexpr float kLeaveAt = 0.8f;   // of the put-down clip
const std::string_view kDropZoneName = "DropZone";
const std::string_view kBatteryPlaceName = "BatteryPlace";
}  // namespace

KV_REGISTER(Battery) {
    t.Field("pickAnimation", &Battery::pickAnimation)
        .Field("putDownAnimation", &Battery::putDownAnimation)
        .Field("dropAnimation", &Battery::dropAnimation)
        .Field("allowAction", &Battery::allowAction)
        .Field("midAction", &Battery::midAction)
        .Method(kStartAction, &Battery::StartAction)
        .Method(kAttachBattery, &Battery::AttachBattery)
        .Method(kEndAction, &Battery::EndAction)
        .Method(kEndDropAction, &Battery::EndDropAction)
        .Method(kEndInstallAction, &Battery::EndInstallAction)
        .Method(kEndMidAction, &Battery::EndMidAction);
}

void Battery::Start() {
    thisCollider = GetComponent<engine::Collider>();
    objLigth = use_protocol::Child(transform(), "ObjectiveLight");
}

void Battery::StartAction(engine::Transform* owner) {
    if (pickedUp || midAction) {
        // A press while carrying counts only if the last search allowed it and no clip is still
        // running.
        if (allowAction && !midAction) PutDownAction();
        return;
    }
    // An empty weaponController means nobody has carried the battery yet, so the user is stored as
    // its player. Later pick-ups go on using that stored player, not the owner passed in.
    if (!weaponController) {
        KV_FAIL_IF(owner == nullptr, , "the battery '{}' was used by nobody", gameObject()->name());
        player = owner;
        PickUpAction();
        TranslateDescription();
        return;
    }
    PickUpAction();
}

void Battery::TranslateDescription() {
    InGameGUI* gui = Gui();
    if (gui == nullptr) return;
    // The results overwrite the keys, so from here on these fields hold the text that Prompt
    // shows. Without a GUI they keep their keys.
    putDescr = gui->GetMenuTranslatedString(putDescr);
    dropDescr = gui->GetMenuTranslatedString(dropDescr);
    installDescr = gui->GetMenuTranslatedString(installDescr);
    cantPut = gui->GetMenuTranslatedString(cantPut);
}

PlayerStateMachine* Battery::Machine() const { return use_protocol::MachineOf(weaponController.TryGet()); }

void Battery::PickUpAction() {
    WeaponController* weapons = level_use::WeaponControllerOn(player.TryGet());
    // Checked before anything changes, so a failed pick-up leaves the battery as it was.
    KV_FAIL_IF(weapons == nullptr || weapons->state.TryGet() == nullptr, ,
               "the battery '{}' cannot be carried by a player without weapons and state machine",
               gameObject()->name());
    // Delayed calls left from an earlier action are dropped, so none of them can cut into this
    // one.
    CancelInvoke();
    midAction = true;
    // The search does not run while the battery sits in its socket, so batteryAtPlace and
    // interactObject still describe that socket, which is told to cut the power.
    if (batteryAtPlace) {
        if (auto* socket = interactObject.TryGet())
            socket->SendMessage(kUninstall, engine::SendMessageOptions::RequireReceiver);
    }
    weaponController = weapons;
    PlayerStateMachine* machine = weapons->state.get();
    machine->StartPickObject(pickAnimation);
    const float length = ClipLength(pickAnimation);
    machine->RotateToOverTime(level_use::LookFromTo(player->position(), transform()->position()), length / 2);
    // With a clip of 2 s the battery jumps to the hand at 0.2 s, the turn is done at 1 s and
    // presses count again at 2 s.
    Invoke(kAttachBattery, kAttachAt * length);
    Invoke(kEndMidAction, length);
    if (auto* own = thisCollider.TryGet()) own->SetEnabled(false);
    // The player's search stays locked on the battery until LeaveHand or EndDropAction unlocks it.
    weapons->LockSearchAt(transform());
    pickedUp = true;
    SetGlow(false);
}

void Battery::AttachBattery() {
    engine::Transform* hand = weaponController ? weaponController->handTransform.TryGet() : nullptr;
    KV_FAIL_IF(hand == nullptr, , "the carrier of '{}' has no hand bone: the battery stays where it is",
               gameObject()->name());
    // The parent comes first, because the zero position below is relative to the hand.
    transform()->SetParent(hand);
    transform()->SetLocalPosition(engine::Vector3(0.0f));
    transform()->SetRotation(engine::Quaternion(1, 0, 0, 0));
}

void Battery::PutDownAction() {
    // SearchDropZone never sets both flags together; with neither set, the battery is put down
    // where the player stands.
    if (dropAction) DropBattery();
    else if (batteryAtPlace) InstallBattery();
    else GentlyPut();
}

void Battery::GentlyPut() {
    PlayerStateMachine* machine = Machine();
    // Leaving before midAction is set keeps the battery in the hand and lets the next press try
    // again.
    if (machine == nullptr) return;
    midAction = true;
    machine->StartPutDownObject(putDownAnimation);
    // The battery leaves the hand before the clip is over: with 2 s, at 1.6 s, while midAction
    // blocks presses until 2 s.
    Invoke(kEndAction, kLeaveAt * ClipLength(putDownAnimation));
    Invoke(kEndMidAction, ClipLength(putDownAnimation));
}

// With the collider and glow back on, the battery lies ready for the next pick-up.
void Battery::EndAction() {
    LeaveHand();
    if (auto* own = thisCollider.TryGet()) own->SetEnabled(true);
    SetGlow(true);
}

void Battery::DropBattery() {
    PlayerStateMachine* machine = Machine();
    if (machine == nullptr) return;
    midAction = true;
    machine->StartPutDownObject(dropAnimation);
    SetGlow(false);
    // Unlike the other two endings, the drop waits for the full clip before the battery leaves the
    // hand.
    Invoke(kEndDropAction, ClipLength(dropAnimation));
    Invoke(kEndMidAction, ClipLength(dropAnimation));
}

void Battery::EndDropAction() {
    transform()->SetParent(nullptr);
    pickedUp = false;
    SetToActionZone();
    // After a drop the collider stays off and the glow, put out in DropBattery, is not lit again.
    if (auto* own = thisCollider.TryGet()) own->SetEnabled(false);
    if (auto* weapons = weaponController.TryGet()) weapons->UnlockSearch();
}

void Battery::InstallBattery() {
    PlayerStateMachine* machine = Machine();
    if (machine == nullptr) return;
    midAction = true;
    machine->StartPutDownObject(putDownAnimation);
    engine::GameObject* socket = interactObject.TryGet();
    engine::Transform* carrier = player.TryGet();
    if (carrier != nullptr && socket != nullptr)
        machine->RotateToOverTime(level_use::LookFromTo(carrier->position(), socket->transform()->position()),
                                  ClipLength(pickAnimation) / 2);
    Invoke(kEndInstallAction, kLeaveAt * ClipLength(putDownAnimation));
    Invoke(kEndMidAction, ClipLength(putDownAnimation));
}

void Battery::EndInstallAction() {
    // The hand must be left first: the battery place makes the battery its child in
    // InteractAction, and clearing the parent afterwards would undo that.
    LeaveHand();
    SetToActionZone();
    if (auto* own = thisCollider.TryGet()) own->SetEnabled(true);
    SetGlow(true);
}

void Battery::LeaveHand() {
    transform()->SetParent(nullptr);
    if (auto* weapons = weaponController.TryGet()) weapons->UnlockSearch();
    // This also stops the search in Update, so its last findings stay as they are.
    pickedUp = false;
}

void Battery::SetToActionZone() {
    engine::GameObject* zone = interactObject.TryGet();
    KV_FAIL_IF(zone == nullptr, , "the battery '{}' left the hand at a zone that is gone", gameObject()->name());
    zone->SendMessage(kInteractAction, transform(), engine::SendMessageOptions::RequireReceiver);
}

void Battery::Update() {
    if (pickedUp) SearchDropZone();
}

void Battery::SearchDropZone() {
    engine::Transform* carrier = player.TryGet();
    if (carrier == nullptr) return;
    // The shift turns a layer number into a mask: itemsLayer 10 gives 1024, so only that layer is
    // searched.
    const std::vector<engine::Collider*> items =
        engine::Physics::OverlapSphere(carrier->position(), kSearchRadius, 1 << itemsLayer);
    // With nothing in reach, the flags are cleared and a plain put-down is offered.
    if (items.empty()) {
        Prompt(putDescr);
        interactObject = nullptr;
        dropAction = false;
        batteryAtPlace = false;
        allowAction = true;
        return;
    }
    // The sphere is centred on the player, but the nearest item is measured from the battery
    // itself.
    const engine::Vector3 here = transform()->position();
    engine::Collider* nearest = items.front();
    float nearestDistance = glm::length(nearest->transform()->position() - here);
    for (engine::Collider* item : items) {
        const float distance = glm::length(item->transform()->position() - here);
        // Of two items at equal distance, the earlier one in the list wins.
        if (distance < nearestDistance) {
            nearest = item;
            nearestDistance = distance;
        }
    }
    nearestCollider = nearest;
    engine::GameObject* zone = nearest->gameObject();
    // Zones are told apart by object name alone, so renaming one in the scene changes what the
    // battery does there.
    if (zone->name() == kDropZoneName) {
        Prompt(dropDescr);
        dropAction = true;
        batteryAtPlace = false;
        interactObject = zone;
        allowAction = true;
    } else if (zone->name() == kBatteryPlaceName) {
        Prompt(installDescr);
        batteryAtPlace = true;
        dropAction = false;
        interactObject = zone;
        allowAction = true;
    } else {
        // Any other item nearby blocks the put-down: StartAction ignores presses until a later
        // search allows them again.
        Prompt(cantPut);
        allowAction = false;
    }
}

void Battery::EndMidAction() { midAction = false; }

InGameGUI* Battery::Gui() const {
    // The level's own GUI goes first; the global one is the fallback.
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) return gui;
    return use_protocol::GlobalGui();
}

void Battery::Prompt(const std::string& text) const {
    if (InGameGUI* gui = Gui()) gui->SetMessageText(text);
}

void Battery::SetGlow(bool on) const { use_protocol::SetActive(objLigth.TryGet(), on); }

}  // namespace korvane
