/*
 * Sets up the player's inventory and drives it each frame. Awake makes both delegates harmless,
 * then Start finds the holders and the hand, fills slots 0 and 1 and restarts the timers;
 * ForceStart can prepare the slots and references ahead of Start. From then on Update runs the
 * search and the noise, and Fire passes shots to the weapon in hand. The small interface helpers
 * at the end do nothing when there is no interface, so their callers need no check.
 */
#include "player/weapon_controller.h"

#include "core/level_control.h"
#include "core/weapon_loader.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/get_translate.h"
#include "interface/in_game_gui.h"
#include "levels/description.h"
#include "player/grenade.h"
#include "player/motor_motion_input.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "player/proto_weapon.h"

namespace korvane {

namespace {
constexpr const char* kGrenadeTemplate = "Prefabs/Weapons/Grenade";
constexpr int kDefaultWeaponId = 0;

// The paths given here begin at the scene root, so the player object must be named "Player" and
// stand there. A path that leads nowhere gives null.
engine::Transform* TransformAt(const char* path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    return go ? go->transform() : nullptr;
}
}  // namespace

// It starts before the level controller, which then hands out restored and
// granted weapons after the melee and default ones are in slots 0 and 1.
KV_REGISTER(WeaponController) {
    t.Field("totalSlots", &WeaponController::totalSlots)
        .Field("melee", &WeaponController::melee)
        .Field("overallDamage", &WeaponController::overallDamage)
        .Field("itemsLayer", &WeaponController::itemsLayer)
        .Field("backHolders", &WeaponController::backHolders)
        .Field("maximumBullets", &WeaponController::maximumBullets)
        .Field("maxGrenades", &WeaponController::maxGrenades)
        .Field("ignoreLayer", &WeaponController::ignoreLayer)
        .Field("allowSearching", &WeaponController::allowSearching)
        .Field("ammoPickSound", &WeaponController::ammoPickSound)
        .Field("medpackSound", &WeaponController::medpackSound)
        .Method(kEndThrowGrenade, &WeaponController::EndThrowGrenade)
        .ExecutionOrder(-100);
    KV_STATE(WeaponController, Return);
    KV_STATE(WeaponController, AddWeapon);
    KV_STATE(WeaponController, ReplaceWeapon);
    KV_STATE(WeaponController, UseAction);
    KV_STATE(WeaponController, AimGrenade);
    KV_STATE(WeaponController, AimWeapon);
}

void WeaponController::Awake() {
    state = GetComponent<PlayerStateMachine>();
    // Return is empty, so both delegates can be called before any weapon or item has bound them.
    action.Set(this, &WeaponController::Return);
    aimAction.Set(this, &WeaponController::Return);
    sound = GetComponent<engine::AudioSource>();
}

void WeaponController::ForceStart() {
    // Start creates slots only when there are none, so the ones made here, and what has been put
    // in them, outlive it.
    CreateSlots();
    // The older rig names; the start step finds the current ones.
    backHolder = TransformAt("/Player/metarig/hips/spine/chest/BackHolder");
    pistolHolder = TransformAt("/Player/metarig/hips/thigh_R/PistolHolder");
    handTransform = transform()->Find("metarig/hips/spine/chest/shoulder_R/upper_arm_R/forearm_R/hand_R/Bone");
    state = GetComponent<PlayerStateMachine>();
    motionInput = GetComponent<MotorMotionInput>();
}

void WeaponController::Start() {
    state = GetComponent<PlayerStateMachine>();
    motionInput = GetComponent<MotorMotionInput>();
    if (weapons.empty()) CreateSlots();
    backHolder = TransformAt("/Player/metarig/Hips/Spine/Spine1/Spine2/BackHolder");
    pistolHolder = TransformAt("/Player/metarig/Hips/RightUpLeg/PistolHolder");
    defaultPistolHolder = TransformAt("/Player/metarig/Hips/LeftUpLeg/DefaultPistolHolder");
    // Looked up below the player's own transform, unlike the holders, which are found by their
    // full scene path.
    handTransform =
        transform()->Find("metarig/Hips/Spine/Spine1/Spine2/RightShoulder/RightArm/RightForeArm/RightHand/Bone");
    KV_WARN_IF(!handTransform, "the player '{}' has no hand bone: weapons stay where they are", gameObject()->name());
    if (handTransform) grenadeTransform = handTransform->Find("Grenade");
    // The grenade model in the hand starts out hidden.
    if (grenadeTransform) grenadeTransform->gameObject()->SetActive(false);
    grenade = engine::Resources::Load<engine::Template>(kGrenadeTemplate);
    KV_WARN_IF(grenade == nullptr, "no hand grenade template {}", kGrenadeTemplate);
    // Comes after the look-ups above because the weapons use them: the melee weapon's Setup reads
    // `handTransform`, and the default pistol's HideInPocket reads `defaultPistolHolder`.
    if (melee) AddSpecial(melee.get(), 0);
    else engine::Log::Warning(fmt::format("the player '{}' has no knife for slot 0", gameObject()->name()));
    if (engine::Transform* pistol = WeaponLoader::GetWeaponById(kDefaultWeaponId)) AddSpecial(pistol, 1);
    // Turns the layers to ignore into the layers to hit: 1 << 8 becomes every bit except bit 8. It
    // must run once only, as a second pass would restore the first mask.
    ignoreLayer = ~ignoreLayer;
    // Restarted last, so the waits count from the end of this set-up and not from the component's
    // creation.
    reactionTimer.Reset();
    lastAttackTimer.Reset();
    stepTimer.Reset();
}

void WeaponController::Update() {
    auto* machine = state.TryGet();
    // No search while aiming or while `allowSearching` is off; without a state machine there is
    // none either.
    if (machine != nullptr && !machine->aimed && allowSearching) Search();
    if (stepTimer.Seconds() > 1) StepLoud();
}

void WeaponController::Fire() {
    auto* machine = state.TryGet();
    // A shot needs the aimed state, so a request made with the weapon lowered is dropped and not
    // kept for later.
    if (machine == nullptr || !machine->aimed) return;
    if (auto* weapon = currentWeaponScript.TryGet()) weapon->Fire();
}

// Aiming calls whatever is bound here each frame: AimWeapon for firearms, the empty Return for the
// melee weapon. A weapon taken in hand must bind its own kind, or the previous one's stays in
// force.
void WeaponController::SetAimToShooting() { aimAction.Set(this, &WeaponController::AimWeapon); }
void WeaponController::SetAimToMelee() { aimAction.Set(this, &WeaponController::Return); }

InGameGUI* WeaponController::Gui() const {
    // The registry's interface wins even if the state machine holds another; the result may be
    // null, so callers test it.
    if (auto* gui = LevelControl::gameGui.TryGet()) return gui;
    auto* machine = state.TryGet();
    return machine ? machine->inGameGui.TryGet() : nullptr;
}

std::string WeaponController::Text(const std::string& code) const {
    InGameGUI* gui = Gui();
    // Without an interface the text still comes from the static look-up, so the result can be used
    // either way.
    return gui ? gui->GetMenuTranslatedString(code) : GetTranslate::ByCode(code);
}

void WeaponController::ShowPrompt(const std::string& text) const {
    if (auto* gui = Gui()) gui->SetMessageText(text);
}

void WeaponController::HidePrompt() const {
    if (auto* gui = Gui()) gui->DisableMessage();
}

void WeaponController::LogPickup(const std::string& line) const {
    if (auto* gui = Gui()) gui->LogMessage(line, 2, false);
}

void WeaponController::PlayPickSound(engine::AudioClip* clip) const {
    if (auto* source = sound.TryGet()) source->PlayOneShot(clip);
}

void WeaponController::UpdateCurrentTotal() const {
    // For use after a counter has changed, so that the held weapon shows the new reserve; with
    // empty hands there is nothing to refresh.
    if (auto* weapon = currentWeaponScript.TryGet()) weapon->UpdateTotalBullets();
}

}  // namespace korvane
