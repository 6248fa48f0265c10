/*
 * A battery drives this socket with two messages: InteractAction seats it and turns the power on,
 * and Uninstall undoes that when it is taken out. Both forward the change to the object in
 * swithcToPower and switch the collider and light the opposite way. StartAction is the player's
 * own use of the socket and only deals with the hint.
 */
#include "levels/battery_place.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"
#include "interface/note_helper.h"
#include "levels/level_object_use.h"
#include "levels/use_protocol.h"
#include "player/weapon_controller.h"

namespace korvane {

using namespace machine_messages;

KV_REGISTER(BatteryPlace) {
    t.Field("messageCode", &BatteryPlace::messageCode)
        .Field("swithcToPower", &BatteryPlace::swithcToPower)
        .Field("powerOnSound", &BatteryPlace::powerOnSound)
        .Field("powerOffSound", &BatteryPlace::powerOffSound)
        .Method(kStartAction, &BatteryPlace::StartAction)
        .Method(kInteractAction, &BatteryPlace::InteractAction)
        .Method(kStartLoopSound, &BatteryPlace::StartLoopSound)
        .Method(kUninstall, &BatteryPlace::Uninstall);
}

void BatteryPlace::Start() {
    thisCollider = GetComponent<engine::Collider>();
    inGameGui = use_protocol::GlobalGui();
    objLigth = use_protocol::Child(transform(), "ObjectiveLight");
    audioSrc = GetComponent<engine::AudioSource>();
}

void BatteryPlace::StartAction(engine::Transform* owner) {
    weaponController = level_use::WeaponControllerOn(owner);
    // The note is added at the first use only; later uses just refresh weaponController.
    if (messageWasSent) return;
    messageWasSent = true;
    NoteHelper::AddNote(messageCode);
}

void BatteryPlace::InteractAction(engine::Transform* battery) {
    use_protocol::PlayOnce(audioSrc.TryGet(), powerOnSound);
    if (battery != nullptr) {
        // Parent before position, so that zero means the socket's own origin.
        battery->SetParent(transform());
        battery->SetLocalPosition(engine::Vector3(0.0f));
        battery->SetRotation(engine::Quaternion(1, 0, 0, 0));
    }
    SendPower(kTurnPowerOn);
    engine::Log::Message("power is on");
    // The collider stays off while a battery is seated; Uninstall turns it on again.
    if (auto* own = thisCollider.TryGet()) own->SetEnabled(false);
    // The same code that StartAction used for the note now clears the objective.
    if (auto* gui = inGameGui.TryGet()) gui->RemoveObjectiveByCode(messageCode);
    use_protocol::SetActive(objLigth.TryGet(), false);
    // The hum waits for the switch-on sound to finish: a sound of 1.5 s delays it by 1.5 s.
    Invoke(kStartLoopSound, use_protocol::SoundLength(powerOnSound));
}

void BatteryPlace::StartLoopSound() {
    if (auto* source = audioSrc.TryGet()) source->Play();
}

void BatteryPlace::Uninstall() {
    // A hum that has not started yet never starts.
    CancelInvoke();
    // The hum is stopped before the power-off sound starts, since both use the same source.
    if (auto* source = audioSrc.TryGet()) source->Stop();
    use_protocol::PlayOnce(audioSrc.TryGet(), powerOffSound);
    engine::Log::Message("power is off");
    use_protocol::SetActive(objLigth.TryGet(), true);
    SendPower(kTurnPowerOff);
    if (auto* own = thisCollider.TryGet()) own->SetEnabled(true);
}

void BatteryPlace::SendPower(const engine::Message<>& message) const {
    engine::Transform* target = swithcToPower.TryGet();
    // A socket wired to nothing reports it and returns from here only, so the caller still
    // completes its remaining steps.
    KV_FAIL_IF(target == nullptr, , "the battery place '{}' powers nothing: {} goes nowhere", gameObject()->name(),
               message.name().str());
    target->gameObject()->SendMessage(message, engine::SendMessageOptions::RequireReceiver);
}

}  // namespace korvane
