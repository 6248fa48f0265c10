/*
 * Counts kicks on a weak floor and takes a battery brought to it; both ways end in Break. A kick
 * past the limit gets there through a delayed BreakFloorByLeg, while InteractAction calls it at
 * once and then schedules ActivateBattery. The battery's collider, remembered in between, links
 * those last two steps. The children and components they use are looked up in Start.
 */
#include "levels/drop_battery_zone.h"

#include "engine/base/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"
#include "interface/note_helper.h"
#include "levels/level_object_use.h"
#include "levels/use_protocol.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

using namespace machine_messages;

KV_REGISTER(DropBatteryZone) {
    t.Field("actionAnimation", &DropBatteryZone::actionAnimation)
        .Field("messageCode", &DropBatteryZone::messageCode)
        .Field("woodKick", &DropBatteryZone::woodKick)
        .Field("planksBreak", &DropBatteryZone::planksBreak)
        .Method(kStartAction, &DropBatteryZone::StartAction)
        .Method(kInteractAction, &DropBatteryZone::InteractAction)
        .Method(kBreakFloorByLeg, &DropBatteryZone::BreakFloorByLeg)
        .Method(kActivateBattery, &DropBatteryZone::ActivateBattery)
        .Method(kEndAction, &DropBatteryZone::EndAction);
}

void DropBatteryZone::Start() {
    particles = use_protocol::Child(transform(), "HitExplosion");
    thisAnimation = GetComponent<engine::Animation>();
    batteryHold = use_protocol::Child(transform(), "BatteryHold");
    floor = use_protocol::Child(transform(), "Floor");
    objLigth = use_protocol::Child(transform(), "ObjectiveLight");
    audioSrc = GetComponent<engine::AudioSource>();
    inGameGui = use_protocol::GlobalGui();
}

void DropBatteryZone::StartAction(engine::Transform* owner) {
    weaponController = level_use::WeaponControllerOn(owner);
    const float length = level_use::ClipLength(actionAnimation);
    if (PlayerStateMachine* machine = use_protocol::MachineOf(weaponController.TryGet()))
        machine->ExternalAction(actionAnimation, length, level_use::kUseFade, gameObject(), true);
    ++legHitCount;
    // The count is raised first, so the tenth kick gives 10 > 10, false, and the eleventh 11 > 10,
    // true. Half the clip's length delays the break: a 1.2 second clip breaks the floor after 0.6
    // seconds.
    if (legHitCount > kKicksToBreak) Invoke(kBreakFloorByLeg, length / 2);
    use_protocol::PlayOnce(audioSrc.TryGet(), woodKick);
    if (messageWasSent) return;
    // The note is posted on the first kick alone, however many follow.
    messageWasSent = true;
    NoteHelper::AddNote(messageCode);
}

void DropBatteryZone::EndAction() { use_protocol::EndUse(use_protocol::MachineOf(weaponController.TryGet())); }

void DropBatteryZone::BreakFloorByLeg() {
    // The floor's note stays: the player still has a battery to bring.
    Break();
}

void DropBatteryZone::InteractAction(engine::Transform* battery) {
    if (auto* gui = inGameGui.TryGet()) gui->RemoveObjectiveByCode(messageCode);
    // A null battery skips the placing, but the floor still breaks.
    if (battery != nullptr) {
        if (engine::Transform* hold = batteryHold.TryGet()) {
            // Parent first: the zero position and identity rotation are local, so they put the
            // battery exactly on the hold only after it has become its child.
            battery->SetParent(hold);
            battery->SetLocalPosition(engine::Vector3(0.0f));
            battery->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        } else {
            engine::Log::Warning("the weak floor has no \"BatteryHold\": the battery falls where it was");
        }
        batteryCollider = battery->gameObject()->GetComponent<engine::Collider>();
    }
    Break();
    Invoke(kActivateBattery, kBatteryLandTime);
}

void DropBatteryZone::Break() {
    use_protocol::PlayOnce(audioSrc.TryGet(), planksBreak);
    if (engine::Transform* burst = particles.TryGet())
        if (auto* system = burst->gameObject()->GetComponent<engine::ParticleSystem>()) system->Play();
    use_protocol::SetActive(floor.TryGet(), false);
    use_protocol::SetActive(objLigth.TryGet(), false);
    if (auto* ani = thisAnimation.TryGet()) ani->Play();
    // Switches off the zone's own collider, so the broken floor no longer makes contact.
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

void DropBatteryZone::ActivateBattery() {
    engine::Collider* collider = batteryCollider.TryGet();
    // Empty when no battery came with a collider, or when it was destroyed during the delay.
    if (collider == nullptr) return;
    collider->SetEnabled(true);
    use_protocol::SetActive(use_protocol::Child(collider->transform(), "ObjectiveLight"), true);
}

}  // namespace korvane
