/*
 * Copies the target's position, and optionally its forward direction, onto this object in Update.
 */
#include "levels/follow_transform.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(FollowTransform) {
    t.Field("targetTransform", &FollowTransform::targetTransform).Field("faceForward", &FollowTransform::faceForward);
}

void FollowTransform::Start() {
    thisTransform = transform();
    KV_WARN_IF(!targetTransform, "FollowTransform {} has nothing to follow", name());
}

void FollowTransform::Update() {
    engine::Transform* target = targetTransform.TryGet();
    // With no target, or once it has been destroyed, the object keeps its last position and
    // facing.
    if (!target) return;
    transform()->SetPosition(target->position());
    if (faceForward) transform()->SetForward(target->forward());
}

}  // namespace korvane
