/*
 * Runs a gate switch whose power state is held in isActive and shown by its mesh. TurnPowerOn sets
 * that state, either as a message of its own or through the second Activate. StartAction reads it:
 * powered, it opens the sector door; unpowered, it posts a note and reveals objects, once.
 * EndAction releases the player whose weapon controller StartAction stored.
 */
#include "levels/streets_sector4_open_gates.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"
#include "interface/note_helper.h"
#include "levels/level_object_use.h"
#include "levels/sector_door.h"
#include "levels/use_protocol.h"
#include "player/weapon_controller.h"

namespace korvane {

using namespace machine_messages;

namespace {
constexpr std::size_t kRevealed = 2;
}  // namespace

KV_REGISTER(StreetsSector4OpenGates) {
    t.Field("offMesh", &StreetsSector4OpenGates::offMesh)
        .Field("onMesh", &StreetsSector4OpenGates::onMesh)
        .Field("messageCode", &StreetsSector4OpenGates::messageCode)
        .Field("messageCode2", &StreetsSector4OpenGates::messageCode2)
        .Field("messageCode3", &StreetsSector4OpenGates::messageCode3)
        .Field("actionAnimation", &StreetsSector4OpenGates::actionAnimation)
        .Field("sectorDoor", &StreetsSector4OpenGates::sectorDoor)
        .Field("objectsToActivate", &StreetsSector4OpenGates::objectsToActivate)
        .Field("isActive", &StreetsSector4OpenGates::isActive)
        .Method(kTurnPowerOn, &StreetsSector4OpenGates::TurnPowerOn)
        .Method(kTurnPowerOff, &StreetsSector4OpenGates::TurnPowerOff)
        .Method(kActivate, &StreetsSector4OpenGates::Activate)
        .Method(kStartAction, &StreetsSector4OpenGates::StartAction)
        .Method(kEndAction, &StreetsSector4OpenGates::EndAction);
}

// Takes the references that the other methods use. The mesh is not matched to isActive here, so a
// switch that begins powered needs its powered mesh set in the scene.
void StreetsSector4OpenGates::Start() {
    rend = GetComponent<engine::MeshFilter>();
    inGameGui = use_protocol::GlobalGui();
    objLigth = use_protocol::Child(transform(), "ObjectiveLight");
}

void StreetsSector4OpenGates::ShowMesh(engine::Mesh* mesh) const {
    // Without a mesh filter just the picture is skipped; the callers still change the power state.
    if (auto* holder = rend.TryGet()) holder->SetSharedMesh(mesh);
}

void StreetsSector4OpenGates::RemoveNote(const std::string& code) const {
    if (auto* gui = inGameGui.TryGet()) gui->RemoveObjectiveByCode(code);
}

// Changes no notes: a direct message powers the switch silently, while Activate updates the
// objectives around this call.
void StreetsSector4OpenGates::TurnPowerOn() {
    ShowMesh(onMesh);
    isActive = true;
}

void StreetsSector4OpenGates::TurnPowerOff() {
    ShowMesh(offMesh);
    isActive = false;
}

void StreetsSector4OpenGates::Activate() {
    // Compares the value before the decrement: the first call sees 2 and posts messageCode2, the
    // second sees 1 and turns the power on.
    if (activateToEnable-- == 1) {
        TurnPowerOn();
        NoteHelper::AddNote(messageCode3);
        // The new note replaces both earlier ones: messageCode2 from the first Activate and
        // messageCode from an unpowered use.
        RemoveNote(messageCode2);
        RemoveNote(messageCode);
        return;
    }
    NoteHelper::AddNote(messageCode2);
}

void StreetsSector4OpenGates::StartAction(engine::Transform* owner) {
    weaponController = level_use::WeaponControllerOn(owner);
    // Comes before the power check, so the player's action starts whether or not the switch has
    // power.
    use_protocol::StartUse(use_protocol::MachineOf(weaponController.TryGet()), actionAnimation, gameObject(), owner,
                           false);
    if (isActive) {
        if (SectorDoor* door = sectorDoor.TryGet()) door->OpenSectorDoor();
        else engine::Log::Error(fmt::format("the gate switch '{}' has no sector door", gameObject()->name()));
        // The objective light goes out on a powered use, even if the door is missing. isActive
        // stays set, so the next use opens the door again.
        use_protocol::SetActive(objLigth.TryGet(), false);
        return;
    }
    // Later unpowered uses still start the player's action but post and reveal nothing more.
    if (messageWasSent) return;
    messageWasSent = true;
    NoteHelper::AddNote(messageCode);
    KV_WARN_IF(objectsToActivate.size() < kRevealed, "the gate switch '{}' reveals {} objects, not {}",
               gameObject()->name(), objectsToActivate.size(), kRevealed);
    // Bounded by both numbers: a list of one reveals that one after the warning, a list of five
    // reveals the first two.
    for (std::size_t i = 0; i < std::min(kRevealed, objectsToActivate.size()); ++i)
        if (auto* object = objectsToActivate[i].TryGet()) object->SetActive(true);
}

void StreetsSector4OpenGates::EndAction() { use_protocol::EndUse(use_protocol::MachineOf(weaponController.TryGet())); }

}  // namespace korvane
