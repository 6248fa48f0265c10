/*
 * Swings a door leaf open for a body that touches the trigger and shut again once that body has
 * left. Update runs the current state in doorAction: Wait, AutoOpen, CheckIfNooneInDoors,
 * Autoclose and back to Wait through CloseDoor. The trigger callbacks choose one owner, whose
 * presence holds the door open. The timed states share closeTimer, so it is reset whenever one of
 * them begins. A locked door turns bodies away in UnlockedTouch and may post an objective note
 * instead.
 */
#include "levels/generic_door.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "interface/in_game_gui.h"
#include "interface/note_helper.h"
#include "levels/level_object_use.h"

namespace korvane {

KV_REGISTER(GenericDoor) {
    t.Field("openDirection", &GenericDoor::openDirection)
        .Field("openSound", &GenericDoor::openSound)
        .Field("closeSound", &GenericDoor::closeSound)
        .Field("midClosing", &GenericDoor::midClosing)
        .Field("lockedSound", &GenericDoor::lockedSound)
        .Field("lockParameters", &GenericDoor::lockParameters)
        .Field("botsOnly", &GenericDoor::botsOnly)
        .Method(kCloseDoor, &GenericDoor::CloseDoor);
    KV_STATE(GenericDoor, Wait);
    KV_STATE(GenericDoor, AutoOpen);
    KV_STATE(GenericDoor, CheckIfNooneInDoors);
    KV_STATE(GenericDoor, Autoclose);
}

void GenericDoor::Start() {
    engine::GameObject* global = engine::GameObject::Find("_global");
    inGameGui = global ? global->GetComponent<InGameGUI>() : nullptr;
    doorTransform = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    KV_WARN_IF(!doorTransform, "door {} has no leaf", name());
    audioSrc = GetComponent<engine::AudioSource>();
    KV_WARN_IF(!audioSrc, "door {} has no audio source: it swings silently", name());
}

void GenericDoor::Update() { doorAction(); }

bool GenericDoor::IsBody(int layer) { return layer == level_use::kPlayerLayer || layer == level_use::kLivingBodyLayer; }

void GenericDoor::TakeOwner(engine::Transform* body) {
    currentOwner = body;
    doorAction.Set(this, &GenericDoor::AutoOpen);
    closeTimer.Reset();
    SetOpenDirection();
}

// Returns the root of the touching body, or null when the door is locked, so both trigger
// callbacks stop there. Working on the root lets different colliders of one body count as the same
// owner.
engine::Transform* GenericDoor::UnlockedTouch(const engine::Collider* other) {
    if (other == nullptr) return nullptr;
    if (lockParameters.locked) {
        // Any body, a bot or a ragdoll part as well as the player.
        LockedDoorAction();
        return nullptr;
    }
    return other->transform()->root();
}

void GenericDoor::OnTriggerEnter(engine::Collider* other) {
    engine::Transform* root = UnlockedTouch(other);
    if (root == nullptr) return;
    const int layer = root->gameObject()->layer();
    if (botsOnly && layer == level_use::kPlayerLayer) return;
    // While someone owns the door, a second body neither restarts the swing nor changes its
    // direction.
    if (IsBody(layer) && !currentOwner) {
        TakeOwner(root);
        if (audioSrc) PlayOnce(openSound);
    }
    // Outside the owner check, so the player's passing clears the note even when a bot holds the
    // door; the flag makes it happen once.
    if (layer == level_use::kPlayerLayer && lockParameters.removeUnlockMessage) {
        lockParameters.removeUnlockMessage = false;
        RemoveNote(lockParameters.objCode);
    }
}

void GenericDoor::OnTriggerStay(engine::Collider* other) {
    engine::Transform* root = UnlockedTouch(other);
    if (root == nullptr) return;
    const int layer = root->gameObject()->layer();
    if ((botsOnly && layer == level_use::kPlayerLayer) || !IsBody(layer)) return;
    // A body left in the doorway when the door shut opens it again at once.
    if (!currentOwner) TakeOwner(root);
    else if (currentOwner.TryGet() != root) return;
    // The owner's stay restarts the wait only in this state; a swing under way in either direction
    // runs to its end.
    if (doorAction == &GenericDoor::CheckIfNooneInDoors) closeTimer.Reset();
}

void GenericDoor::AutoOpen() {
    const float elapsed = closeTimer.Seconds();
    const float target = openDirection < 0 ? -kOpenYaw : kOpenYaw;
    // Goes by elapsed time, not frames: at half of kSwingTime the leaf is at half of kOpenYaw, and
    // the clamp stops it overshooting on a late frame.
    SetLeafYaw(target * std::clamp(elapsed / kSwingTime, 0.0f, 1.0f));
    if (elapsed <= kSwingTime) return;
    closeTimer.Reset();
    doorAction.Set(this, &GenericDoor::CheckIfNooneInDoors);
}

void GenericDoor::CheckIfNooneInDoors() {
    if (closeTimer.Seconds() <= kEmptyDoorwayTime) return;
    PlayOnce(midClosing);
    closeTimer.Reset();
    const float yaw = doorTransform ? doorTransform->localEulerAngles().y : 0.0f;
    // Brings the angle into 0 to 360 for Autoclose to start from: -90 becomes -90 + 360 = 270, and
    // 90 becomes 450 - 360 = 90.
    lastRotation = std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f);
    doorAction.Set(this, &GenericDoor::Autoclose);
}

void GenericDoor::Autoclose() {
    const float elapsed = closeTimer.Seconds();
    // The leaf swings back the way it came: through 360 when it opened to -90.
    const float end = openDirection > 0 ? 0.0f : 360.0f;
    SetLeafYaw(lastRotation + (end - lastRotation) * std::clamp(elapsed / kSwingTime, 0.0f, 1.0f));
    if (elapsed > kSwingTime) CloseDoor();
}

// Also a message target, so it can arrive in any state; it snaps the leaf to 0 and frees the
// owner, which lets the next body open the door.
void GenericDoor::CloseDoor() {
    PlayOnce(closeSound);
    SetLeafYaw(0);
    currentOwner = nullptr;
    doorAction.Set(this, &GenericDoor::Wait);
}

void GenericDoor::SetOpenDirection() {
    engine::Transform* owner = currentOwner.TryGet();
    if (owner == nullptr) return;
    const engine::Vector3 v = owner->position() - transform()->position();
    const engine::Vector3 right = transform()->right();
    // A body right on the door's origin gives no usable direction, so the door takes the positive
    // one.
    if (glm::length(v) * glm::length(right) < 1e-15f) {
        openDirection = 1;
        return;
    }
    // More than 90 degrees from the right direction: exactly when the cosine is negative.
    openDirection = glm::dot(v, right) < 0 ? -1.0f : 1.0f;
}

void GenericDoor::LockedDoorAction() {
    // Reached on each touch of a locked door, stays included; objectiveWasSent keeps the sound and
    // the note to one time.
    if (!lockParameters.sendObjective || lockParameters.objectiveWasSent) return;
    PlayOnce(lockedSound);
    if (lockParameters.objImage == nullptr) NoteHelper::AddNote(lockParameters.objCode);
    else NoteHelper::AddNote(lockParameters.objCode, lockParameters.objImage);
    lockParameters.objectiveWasSent = true;
}

void GenericDoor::UnlockDoor() {
    lockParameters.locked = false;
    RemoveNote(lockParameters.objCode);
}

void GenericDoor::SetLeafYaw(float yaw) {
    engine::Transform* leaf = doorTransform.TryGet();
    if (leaf == nullptr) return;
    const engine::Vector3 angles = leaf->localEulerAngles();
    leaf->SetLocalEulerAngles({angles.x, yaw, angles.z});
}

void GenericDoor::PlayOnce(engine::AudioClip* clip) {
    if (engine::AudioSource* source = audioSrc.TryGet()) source->PlayOneShot(clip);
}

void GenericDoor::RemoveNote(const std::string& code) {
    if (InGameGUI* gui = inGameGui.TryGet()) gui->RemoveObjectiveByCode(code);
    else NoteHelper::RemoveNote(code);
}

}  // namespace korvane
