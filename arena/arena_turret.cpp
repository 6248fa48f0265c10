// The turret's fields, its life and being carried.
#include "arena/arena_turret.h"

#include "core/level_control.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/field_codec.h"
#include "interface/in_game_gui.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
constexpr const char* kObjectiveLight = "ObjectiveLight";
constexpr const char* kHead = "Mesh/Cube_009_003";
constexpr const char* kMuzzle = "Mesh/Cube_009_003/Muzzle";
constexpr const char* kFlash = "Mesh/Cube_009_003/Flash";

// A missing clip counts as 0 seconds, so the steps timed from it are scheduled without delay
// instead of being dropped.
float Length(const engine::AnimationClip* clip) { return clip ? clip->length() : 0.0f; }

void Show(const engine::Ref<engine::Transform>& marker, bool shown) {
    if (auto* t = marker.TryGet()) t->gameObject()->SetActive(shown);
}
}  // namespace

KV_REGISTER(ArenaTurret) {
    t.Field("pickAnimation", &ArenaTurret::pickAnimation)
        .Field("putDownAnimation", &ArenaTurret::putDownAnimation)
        .Field("pointer", &ArenaTurret::pointer)
        .Field("disaccuracy", &ArenaTurret::disaccuracy)
        .Field("loudRadius", &ArenaTurret::loudRadius)
        .Field("lastShotTime", &ArenaTurret::lastShotTime)
        .Field("explosion", &ArenaTurret::explosion)
        .Field("sparks", &ArenaTurret::sparks)
        .Field("weaponSound", &ArenaTurret::weaponSound)
        .Field("health", &ArenaTurret::health)
        .Field("bulletsLeft", &ArenaTurret::bulletsLeft)
        .Method(kStartAction, &ArenaTurret::StartAction)
        .Method(kGetDamage, &ArenaTurret::GetDamage)
        .Method(kKill, &ArenaTurret::Kill)
        .Method(kFrontStab, &ArenaTurret::FrontStab)
        .Method(kBackStab, &ArenaTurret::BackStab)
        .Method(kAttachBattery, &ArenaTurret::AttachBattery)
        .Method(kEndMidAction, &ArenaTurret::EndMidAction)
        .Method(kEndAction, &ArenaTurret::EndAction)
        .Method(kTurnLightOff, &ArenaTurret::TurnLightOff);
    KV_STATE(ArenaTurret, Wait);
    KV_STATE(ArenaTurret, Activating);
    KV_STATE(ArenaTurret, CheckForEnemies);
    KV_STATE(ArenaTurret, TrackEnemy);
}

void ArenaTurret::Awake() {
    // Wait does nothing, so currentAction can be called before any other state has been set.
    currentAction.Set(this, &ArenaTurret::Wait);
    thisCollider = GetComponent<engine::Collider>();
    objLigth = transform()->Find(kObjectiveLight);
    thisAnimation = gameObject()->GetComponentInChildren<engine::Animation>(true);
    KV_WARN_IF(!thisCollider, "ArenaTurret {} has no collider for the player to find", name());
    KV_WARN_IF(!thisAnimation, "ArenaTurret {} has no animation with \"Open\" and \"Close\"", name());
}

void ArenaTurret::Start() {
    // The head, muzzle, flash and sound are looked up first, so they are in place when the turret
    // activates.
    AssignTransforms();
    ActivateTurret();
}

void ArenaTurret::AssignTransforms() {
    yAxis = transform()->Find(kHead);
    engine::Transform* muzzleMesh = transform()->Find(kMuzzle);
    muzzle = muzzleMesh ? muzzleMesh->GetComponent<engine::MeshRenderer>() : nullptr;
    engine::Transform* light = transform()->Find(kFlash);
    flash = light ? light->GetComponent<engine::Light>() : nullptr;
    sound = GetComponent<engine::AudioSource>();
    KV_WARN_IF(!yAxis, "ArenaTurret {} has no head {}", name(), kHead);
}

float ArenaTurret::ClipLength(engine::Name state) const {
    const engine::Animation* clips = thisAnimation.TryGet();
    const engine::AnimationState* s = clips ? clips->GetState(state) : nullptr;
    return s ? s->length() : 0.0f;
}

float ArenaTurret::DamageFactor() const {
    // EndAction does not clear weaponController, so a turret that has been set down keeps using
    // its last carrier's factor. One that was never picked up uses the player's.
    if (const WeaponController* carrier = weaponController.TryGet()) return carrier->overallDamage;
    if (const WeaponController* own = LevelControl::playerWeapon.TryGet()) return own->overallDamage;
    return 1;
}

// One message serves both directions: a standing turret is picked up, a carried one is put down.
// Uses during either clip are ignored, and so is putting down while SearchDropZone reports the
// spot as taken. The player is stored on the first use only.
void ArenaTurret::StartAction(engine::Transform* owner) {
    if (!pickedUp && !midAction) {
        const bool firstUse = !player;
        if (firstUse) player = owner;
        PickUpAction();
        // This has to follow PickUpAction, which sets the weaponController that leads to the
        // interface. It runs once because the translations overwrite their own keys; a second pass
        // would look up text that is already translated.
        if (firstUse) TranslateDescription();
    } else if (pickedUp && allowAction && !midAction) {
        PutDownAction();
    }
}

void ArenaTurret::TranslateDescription() {
    PlayerStateMachine* carrier = weaponController ? weaponController->state.TryGet() : nullptr;
    InGameGUI* gui = carrier ? carrier->inGameGui.TryGet() : nullptr;
    KV_FAIL_IF(!gui, , "ArenaTurret {}: no interface to translate its prompts", name());
    putDescr = gui->GetMenuTranslatedString(putDescr);
    cantPut = gui->GetMenuTranslatedString(cantPut);
}

void ArenaTurret::PickUpAction() {
    if (auto* clips = thisAnimation.TryGet()) {
        clips->SetEnabled(true);
        clips->Play(turret_clips::kClose);
    }
    currentAction.Set(this, &ArenaTurret::Wait);
    // Clears delayed calls left from standing. It must stay ahead of the Invoke calls below, or it
    // would cancel the attachment and the end of this pick-up.
    CancelInvoke();
    midAction = true;
    engine::Transform* owner = player.TryGet();
    weaponController = owner ? owner->GetComponent<WeaponController>() : nullptr;
    WeaponController* carrier = weaponController.TryGet();
    PlayerStateMachine* body = carrier ? carrier->state.TryGet() : nullptr;
    if (!body) {
        // Nobody to carry it: stay where it is and watch again.
        engine::Log::Error(fmt::format("ArenaTurret {}: {} has no weapon controller and state machine to carry it",
                                       name(), owner ? owner->name() : "nobody"));
        // No EndMidAction has been scheduled on this path, so the flag is cleared by hand; left
        // set, it would make StartAction ignore every later use.
        midAction = false;
        ActivateTurret();
        return;
    }
    const float pickLength = Length(pickAnimation);
    body->StartPickObject(pickAnimation);
    // The turn takes half the clip. With a 2 second clip the carrier faces the turret after 1
    // second, the turret goes into the hand at 0.2 seconds and the action ends at 2.
    body->RotateToOverTime(engine::LookRotation(transform()->position() - owner->position()), pickLength / 2);
    Invoke(kAttachBattery, kAttachAt * pickLength);
    Invoke(kEndMidAction, pickLength);
    // With its collider off the turret can't be found in the usual way, so the carrier's search is
    // locked onto it until EndAction restores both.
    if (auto* collider = thisCollider.TryGet()) collider->SetEnabled(false);
    carrier->LockSearchAt(transform());
    // Set at once, not when the turret reaches the hand, so Update stops running the turret's
    // states from the next call.
    pickedUp = true;
    Show(objLigth, false);
}

void ArenaTurret::AttachBattery() {
    WeaponController* carrier = weaponController.TryGet();
    engine::Transform* hand = carrier ? carrier->handTransform.TryGet() : nullptr;
    KV_FAIL_IF(!hand, , "ArenaTurret {}: the carrier has no hand to hold it", name());
    const engine::Vector3 up = transform()->up();
    transform()->SetParent(hand, true);
    transform()->SetLocalPosition(engine::Vector3(0.0f));
    // The turret is aligned with the carrier's forward direction, using the up vector it had
    // before being attached, and then turned by -90 degrees about its own vertical axis to sit in
    // the hand.
    transform()->SetRotation(engine::LookRotation(carrier->transform()->forward(), up) * engine::Euler(0, -90, 0));
}

// A carried turret only looks for a place to stand; its current state runs again once EndAction
// has cleared pickedUp.
void ArenaTurret::Update() {
    if (pickedUp) {
        SearchDropZone();
        return;
    }
    currentAction();
}

void ArenaTurret::SearchDropZone() {
    engine::Transform* owner = player.TryGet();
    if (!owner) return;
    // The test is made around the carrier's position, not the turret's. The mask selects a single
    // layer: itemsLayer 10 gives 1 << 10, or 1024. Any collider of that layer within 0.6 units
    // blocks the spot, and StartAction reads the result from allowAction.
    const bool clear = engine::Physics::OverlapSphere(owner->position(), kDropZoneRadius, 1 << itemsLayer).empty();
    allowAction = clear;
    WeaponController* carrier = weaponController.TryGet();
    PlayerStateMachine* body = carrier ? carrier->state.TryGet() : nullptr;
    if (InGameGUI* gui = body ? body->inGameGui.TryGet() : nullptr) gui->SetMessageText(clear ? putDescr : cantPut);
}

void ArenaTurret::PutDownAction() { GentlyPut(); }

void ArenaTurret::GentlyPut() {
    // Blocks further uses until EndMidAction. With a 2 second clip the turret is released at 1.6
    // seconds but can't be picked up again until 2, when the carrier's movement is over.
    midAction = true;
    WeaponController* carrier = weaponController.TryGet();
    PlayerStateMachine* body = carrier ? carrier->state.TryGet() : nullptr;
    if (body) body->StartPutDownObject(putDownAnimation);
    const float putLength = Length(putDownAnimation);
    Invoke(kEndAction, kReleaseAt * putLength);
    Invoke(kEndMidAction, putLength);
}

void ArenaTurret::EndAction() {
    // Detaching with the world pose kept leaves the turret where the hand let go of it. The rest
    // undoes the pick-up: search, collider and marker are restored, and pickedUp is cleared before
    // the turret is activated again.
    transform()->SetParent(nullptr, true);
    if (WeaponController* carrier = weaponController.TryGet()) carrier->UnlockSearch();
    pickedUp = false;
    if (auto* collider = thisCollider.TryGet()) collider->SetEnabled(true);
    Show(objLigth, true);
    ActivateTurret();
}

void ArenaTurret::EndMidAction() { midAction = false; }

}  // namespace korvane
