#include "player/micro_uzi.h"

namespace korvane {

KV_REGISTER(MicroUZI) {}

}  // namespace korvane
