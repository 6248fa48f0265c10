#include "interface/orvik_gamepad.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(OrvikGamepad) {}

}  // namespace korvane
