/*
 * Runs the trap's cycle from item to armed wire and back. StartAction hands the arming clip to the
 * player's state machine; EndAction pays one grenade and arms the wire through SetTripwire; a hit
 * box entering the trigger then leads to Explode, which detonates and calls Reset. `actionStarted`
 * covers the time of arming and `ready` the time armed, and StartAction refuses while either is
 * set.
 */
#include "player/trip_wire.h"

#include "core/level_control.h"
#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"
#include "player/animation_controller.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
constexpr float kArmingFadeOut = 0.2f;
}

KV_REGISTER(TripWire) {
    t.Field("damage", &TripWire::damage)
        .Field("explosionRadius", &TripWire::explosionRadius)
        .Field("actionAnimation", &TripWire::actionAnimation)
        .Field("explosionFalloff", &TripWire::explosionFalloff)
        .Field("layer", &TripWire::layer)
        .Method(kStartAction, &TripWire::StartAction)
        .Method(kEndAction, &TripWire::EndAction)
        .Method(kLightOff, &TripWire::LightOff);
}

void TripWire::Awake() {
    lightObj = transform()->Find("Light");
    explosionParticles = engine::Resources::Load<engine::Template>(kExplosionParticles);
}

void TripWire::StartAction(engine::Transform* owner) {
    if (actionStarted || ready) return;
    KV_FAIL_IF(owner == nullptr, , "the trip wire '{}' was used by nobody", gameObject()->name());
    // Kept for EndAction, which takes no argument and finds the paying player through this
    // reference.
    weaponController = dynamic_cast<WeaponController*>(owner->gameObject()->GetComponent("WeaponController"));
    auto* controller = weaponController.TryGet();
    KV_FAIL_IF(controller == nullptr, , "'{}' has no WeaponController to arm the trip wire",
               owner->gameObject()->name());
    auto* machine = controller->state.TryGet();
    KV_FAIL_IF(machine == nullptr, , "the trip wire's user has no state machine");
    // A refused action never ends, so only an accepted one counts as started.
    if (machine->lockedState) return;
    KV_WARN_IF(actionAnimation == nullptr, "the trip wire '{}' has no arming clip", gameObject()->name());
    // Without a clip the action still runs, with a length of 0.
    machine->ExternalAction(actionAnimation, actionAnimation ? actionAnimation->length() : 0.0f, gameObject(), true);
    actionStarted = true;
}

void TripWire::EndAction() {
    auto* controller = weaponController.TryGet();
    KV_FAIL_IF(controller == nullptr, , "the trip wire '{}' ended an arming without its player", gameObject()->name());
    // The grenade is paid here and not in StartAction, so an arming that never reaches its end
    // costs nothing.
    controller->grenades -= 1;
    if (auto* gui = LevelControl::gameGui.TryGet()) gui->SetGrenadeGui(controller->grenades);
    auto* machine = controller->state.TryGet();
    if (machine != nullptr) machine->EndExternalAction(true);
    SetTripwire();
    actionStarted = false;
    auto* body = machine ? machine->aniCont.TryGet() : nullptr;
    // Fades the arming clip's weight to 0 over 0.2 s. The steps before it do not depend on it, so
    // a missing body or clip still leaves the wire armed.
    if (body != nullptr && body->thisAnimation && actionAnimation != nullptr) {
        const engine::Name clip = engine::Name::Find(actionAnimation->name());
        if (clip.valid()) body->thisAnimation->Blend(clip, 0, kArmingFadeOut);
    }
}

void TripWire::SetTripwire() {
    // The renderer is first looked up here, so until the first arming `thisRenderer` is whatever
    // the scene gave it.
    thisRenderer = GetComponent<engine::MeshRenderer>();
    if (auto* renderer = thisRenderer.TryGet()) renderer->SetEnabled(true);
    ready = true;
    gameObject()->SetLayer(kArmedLayer);  // no longer an item for the search
}

void TripWire::OnTriggerEnter(engine::Collider* other) {
    // `ready` keeps an unarmed item from going off, and since Explode clears it, a second hit box
    // entering afterwards sets off nothing.
    if (ready && other != nullptr && other->gameObject()->layer() == kHitBoxLayer) Explode();
}

void TripWire::Explode() {
    if (auto* renderer = thisRenderer.TryGet()) renderer->SetEnabled(false);
    // The trap passes itself as owner and has no audio source to give; the integer radius and
    // damage are widened to the blast's floats.
    Detonate({.owner = this,
              .audio = nullptr,
              .light = lightObj.TryGet(),
              .particles = explosionParticles,
              .radius = static_cast<float>(explosionRadius),
              .damage = static_cast<float>(damage),
              .falloff = explosionFalloff,
              .layerMask = layer,
              .loud = true});
    Reset();
}

void TripWire::LightOff() {
    if (auto* light = lightObj.TryGet()) light->gameObject()->SetActive(false);
}

// The noise carries twice as far as the blast: a radius of 5 is heard up to 10.
void TripWire::LoudSphere() { SendNoise(transform(), 2.0f * static_cast<float>(explosionRadius), kBlastPanic); }

void TripWire::Reset() {
    // Back on the item layer the search can find the trap again. `actionStarted` was already
    // cleared by EndAction, so StartAction will accept a new arming.
    gameObject()->SetLayer(kItemLayer);
    ready = false;
}

}  // namespace korvane
