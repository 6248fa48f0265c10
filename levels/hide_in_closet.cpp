/*
 * Moves the player in and out of the closet with two coroutines that drive the player's state
 * machine. StartAction stores the user and, unless a move is still running, chooses the direction
 * by `occupied`. Each coroutine starts the doors and the player's clip, then waits for the clip's
 * length before it settles the remaining locks. EndAction releases the player only while
 * `occupied` is false, so the end of the way in keeps them inside and the end of the way out frees
 * them.
 */
#include "levels/hide_in_closet.h"

#include "enemies/ai_helper.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/level_object_use.h"
#include "player/animation_controller.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
const engine::Name kLetIn{"LetIn"};
constexpr float kDoorsFade = 0.1f;
}  // namespace

KV_REGISTER(HideInCloset) {
    t.Field("comeInAnimation", &HideInCloset::comeInAnimation)
        .Field("comeOutAnimation", &HideInCloset::comeOutAnimation)
        .Method(kStartAction, &HideInCloset::StartAction)
        .Method(kEndAction, &HideInCloset::EndAction);
}

void HideInCloset::Start() {
    thisAni = GetComponentInChildren<engine::Animation>();
    // A closet without this collider still works: the later switches skip a null one.
    mainCollider = level_use::ChildCollider(transform(), "Mesh");
    KV_WARN_IF(!mainCollider, "closet {} has no \"Mesh\" collider", name());
}

// Looked up again at each call, so a coroutine that resumes after its wait notices when the player
// is gone.
PlayerStateMachine* HideInCloset::Machine() const {
    WeaponController* weapons = weaponController.TryGet();
    return weapons ? weapons->state.TryGet() : nullptr;
}

void HideInCloset::StartAction(engine::Transform* owner) {
    closetOwner = owner;
    weaponController = level_use::WeaponControllerOn(owner);
    // A use during a running move is dropped, so the two coroutines never overlap.
    if (inAction) return;
    KV_FAIL_IF(Machine() == nullptr, , "closet {}: the user has no state machine", name());
    if (occupied) StartCoroutine(ComeOutAction());
    else StartCoroutine(ComeInAction());
}

engine::Routine HideInCloset::ComeInAction() {
    PlayerStateMachine* machine = Machine();
    engine::Transform* user = closetOwner.TryGet();
    if (machine == nullptr || user == nullptr) co_return;
    // Seen going in, the player stays a target inside.
    if (!EnemyToSeeYou()) SetUserTag("Untagged");
    // The player is about to be placed relative to the closet, so its collider goes off first. It
    // stays off until Unlock.
    level_use::SetColliderEnabled(mainCollider.TryGet(), false);
    PlayDoors(0, 1);
    // Must be set before the clip can end: EndAction would otherwise see an empty closet and
    // release the player at once. ComeOutAction clears it before its own clip for the opposite
    // reason.
    occupied = true;
    inAction = true;
    const float length = level_use::ClipLength(comeInAnimation);
    machine->ExternalAction(comeInAnimation, length, gameObject(), true);
    machine->PlaceRelativeExternal(transform(), true, false);
    ShowBlood(false);
    machine->semiLockedState = true;
    user->root()->SetRotation(transform()->rotation());
    co_await engine::WaitForSeconds(length);
    // The clip is over, so the placement relative to the closet stops and physics is locked
    // instead, until the way out begins.
    if (PlayerStateMachine* still = Machine()) {
        still->StopExternalPositionChange();
        still->lockPhysics = true;
    }
    inAction = false;
}

engine::Routine HideInCloset::ComeOutAction() {
    PlayerStateMachine* machine = Machine();
    if (machine == nullptr) co_return;
    machine->lockPhysics = false;
    PlayDoors(1, -1);
    occupied = false;
    // Puts the way-in clip at its last frame, so that the blend into the way-out clip starts from
    // the pose inside the closet.
    if (comeInAnimation != nullptr)
        if (AnimationController* body = machine->aniCont.TryGet())
            if (engine::Animation* clips = body->thisAnimation.TryGet())
                clips->State(engine::Name(comeInAnimation->name())).SetNormalizedTime(1);
    const float length = level_use::ClipLength(comeOutAnimation);
    machine->ExternalAction(comeOutAnimation, length, gameObject(), true);
    inAction = true;
    co_await engine::WaitForSeconds(length);
    if (PlayerStateMachine* still = Machine()) still->semiLockedState = false;
    inAction = false;
}

void HideInCloset::EndAction() {
    if (occupied) return;
    Unlock();
}

// Undoes what the way in changed: tag, blood display and collider. A player who was seen going in
// still has the tag, and setting it again changes nothing.
void HideInCloset::Unlock() {
    if (PlayerStateMachine* machine = Machine()) machine->EndExternalAction(true);
    SetUserTag("Player");
    ShowBlood(true);
    level_use::SetColliderEnabled(mainCollider.TryGet(), true);
}

// Gathers the bodies on layer 13 within 20 units of the user, then runs the sight test from each
// one; the first that finds the player settles it. Without a user nobody sees anything.
bool HideInCloset::EnemyToSeeYou() {
    engine::Transform* user = closetOwner.TryGet();
    if (user == nullptr) return false;
    for (engine::Collider* body : engine::Physics::OverlapSphere(user->position(), kSightRadius, kBodiesMask))
        if (AIHelper::FoundEnemy(body->transform(), kSightRadius, kSightAngle, kPlayerMask, "Player")) return true;
    return false;
}

// One clip serves both directions: (0, 1) plays it forwards from its start, (1, -1) backwards from
// its end.
void HideInCloset::PlayDoors(float normalizedTime, float speed) {
    engine::Animation* doors = thisAni.TryGet();
    if (doors == nullptr) return;
    engine::AnimationState& letIn = doors->State(kLetIn);
    letIn.SetNormalizedTime(normalizedTime);
    letIn.SetSpeed(speed);
    doors->CrossFade(kLetIn, kDoorsFade);
}

void HideInCloset::SetUserTag(const char* tag) const {
    if (engine::Transform* user = closetOwner.TryGet()) user->root()->gameObject()->SetTag(tag);
}

void HideInCloset::ShowBlood(bool show) const {
    PlayerStateMachine* machine = Machine();
    if (PlayerDamageReciever* health = machine ? machine->damage.TryGet() : nullptr) health->showBlood = show;
}

}  // namespace korvane
