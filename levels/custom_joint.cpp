/*
 * Undoes the physics' movement of a prop after each frame. Awake records the rest pose, and
 * LateUpdate puts the position back at once but the rotation gradually, working from the rotation
 * it left last time.
 */
#include "levels/custom_joint.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(CustomJoint) {
    t.Field("anchor", &CustomJoint::anchor)
        .Field("anchorIsPosition", &CustomJoint::anchorIsPosition)
        .Field("rotateToDefaultRot", &CustomJoint::rotateToDefaultRot);
}

void CustomJoint::Awake() {
    thisRigidbody = GetComponent<engine::Rigidbody>();
    KV_WARN_IF(!thisRigidbody, "CustomJoint {} has no rigid body to pin", name());
    if (anchorIsPosition) anchor = transform()->localPosition();
    defaultRotation = transform()->localRotation();
}

void CustomJoint::LateUpdate() {
    engine::Rigidbody* body = thisRigidbody.TryGet();
    // A kinematic body is not moved by forces, so its position is left to whatever drives it.
    if (body && !body->isKinematic()) transform()->SetLocalPosition(anchor);
    if (rotateToDefaultRot) {
        // A frame of 0.02 s covers 0.04 of the way; the cap stops a frame over 0.5 s from
        // overshooting.
        const float t = std::min(kReturnRate * engine::Time::deltaTime(), 1.0f);
        transform()->SetLocalRotation(engine::Lerp(lastRotation, defaultRotation, t));
    }
    lastRotation = transform()->localRotation();
}

}  // namespace korvane
