#include "player/motor_motion_input.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(MotorMotionInput) {}

}  // namespace korvane
