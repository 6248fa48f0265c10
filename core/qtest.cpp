/*
 * Copies the transform's rotation into the registered field on every update.
 */
#include "core/qtest.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(Qtest) { t.Field("rot", &Qtest::rot); }

void Qtest::Update() { rot = transform()->rotation(); }

}  // namespace korvane
