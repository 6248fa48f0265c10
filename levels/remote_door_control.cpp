/*
 * Swings a door leaf open by elapsed time. OpenDoor, reached by message or at the end of a use,
 * restarts closeTimer and raises openingDoor; Update then calls AutoOpen each frame until the
 * swing time has passed. Start has to run first, as it fixes the two angles of the swing.
 */
#include "levels/remote_door_control.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/level_object_use.h"
#include "levels/use_protocol.h"
#include "player/weapon_controller.h"

namespace korvane {

KV_REGISTER(RemoteDoorControl) {
    t.Field("actionAnimation", &RemoteDoorControl::actionAnimation)
        .Field("doorTransform", &RemoteDoorControl::doorTransform)
        .Field("openDirection", &RemoteDoorControl::openDirection)
        .Method(kOpenDoor, &RemoteDoorControl::OpenDoor)
        .Method(kStartAction, &RemoteDoorControl::StartAction)
        .Method(kEndAction, &RemoteDoorControl::EndAction);
}

void RemoteDoorControl::Start() {
    closeTimer = Timer();
    engine::Transform* door = doorTransform.TryGet();
    KV_WARN_IF(door == nullptr, "the remote door '{}' has no door leaf", gameObject()->name());
    // Read once from the leaf's pose at start, so every swing begins at the same angle however the
    // leaf stands later.
    startAngle = door ? door->localEulerAngles().y : 0.0f;
    limitAngle = startAngle + kSwingAngle * static_cast<float>(openDirection);
}

void RemoteDoorControl::Update() {
    if (openingDoor) AutoOpen();
}

void RemoteDoorControl::OpenDoor() {
    // A call in the middle of a swing starts it over from startAngle.
    closeTimer.Reset();
    openingDoor = true;
}

void RemoteDoorControl::AutoOpen() {
    const float s = closeTimer.Seconds();
    if (engine::Transform* door = doorTransform.TryGet()) {
        const float t = std::clamp(s / kSwingTime, 0.0f, 1.0f);
        const engine::Vector3 angles = door->localEulerAngles();
        // Only Y is turned; X and Z are written back as read. Between angles of 0 and 90, half the
        // swing time gives 45.
        door->SetLocalEulerAngles(engine::Vector3(angles.x, startAngle + (limitAngle - startAngle) * t, angles.z));
    }
    // Tested after the leaf is set: the frame that passes the swing time has t held at 1, so the
    // leaf rests exactly at limitAngle.
    if (s > kSwingTime) openingDoor = false;
}

void RemoteDoorControl::StartAction(engine::Transform* owner) {
    // Kept for EndAction, which is given no owner and must reach the same player's machine.
    weaponController = level_use::WeaponControllerOn(owner);
    use_protocol::StartUse(use_protocol::MachineOf(weaponController.TryGet()), actionAnimation, gameObject(), owner,
                           true);
}

void RemoteDoorControl::EndAction() {
    use_protocol::EndUse(use_protocol::MachineOf(weaponController.TryGet()));
    OpenDoor();
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

}  // namespace korvane
