/*
 * Spins its object in place: the pivot is the object's own position, so only the rotation changes.
 */
#include "levels/rotator.h"

#include "engine/base/time.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(Rotator) { t.Field("speed", &Rotator::speed); }

void Rotator::Awake() { thisTransform = transform(); }

void Rotator::Update() {
    engine::Transform* self = thisTransform.TryGet();
    if (!self) return;
    // At speed 90, a frame of 0.02 s turns it 1.8 degrees.
    self->RotateAround(self->position(), engine::Vector3(0, 1, 0), speed * engine::Time::deltaTime());
}

}  // namespace korvane
