/*
 * Registers Slave with an empty list, as it declares no fields of its own.
 */
#include "arenabots/slave.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(Slave) {}

}  // namespace korvane
