/*
 * Turns the blade each frame by the shared spin scaled with dir, and hands whatever enters the
 * trigger to the shared contact rule, whatever dir is.
 */
#include "levels/rotationg_saw.h"

#include "engine/scene/field_codec.h"
#include "levels/hazard_rules.h"

namespace korvane {

KV_REGISTER(RotationgSaw) { t.Field("dir", &RotationgSaw::dir); }

void RotationgSaw::Start() { thisTransform = transform(); }

void RotationgSaw::Update() {
    hazard_rules::SpinBlade(thisTransform.TryGet(), hazard_rules::kBladeSpin * static_cast<float>(dir));
}

void RotationgSaw::OnTriggerEnter(engine::Collider* other) { hazard_rules::KillOnContact(other); }

}  // namespace korvane
